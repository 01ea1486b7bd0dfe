#pragma once
// An offscreen colour and depth buffer, optionally multisampled, that the 3D view is drawn into
// when the quality level scales the view or smooths its edges; then copied to the window.

#include "platform/backends/gl/GlApi.h"

namespace engine::gl {

class GlRenderTarget {
public:
    GlRenderTarget() = default;
    ~GlRenderTarget() { Release(); }
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // (Re)allocates when the size or sample count changed; false when the driver refuses.
    bool Ensure(int width, int height, int samples);
    GLuint Framebuffer() const { return Fbo; }
    // Copies (and resolves) the picture into another framebuffer of the given size, filtered
    // when smooth (else each pixel becomes a block, which costs a software rasteriser less).
    void BlitTo(GLuint target, int width, int height, bool smooth = true) const;

private:
    void Release();

    GLuint Fbo = 0, ColorBuffer = 0, DepthBuffer = 0;
    int Width = 0, Height = 0, Samples = -1;
};

} // namespace engine::gl
