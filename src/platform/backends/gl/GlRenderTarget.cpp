/*
 * Keeps one framebuffer, with a colour and a depth renderbuffer, at the size and sample count last
 * asked for. A frame calls Ensure, draws into Framebuffer, then calls BlitTo to resolve or scale
 * the picture into another framebuffer. Release serves the destructor, a change of size and a
 * failed allocation alike.
 */
#include "platform/backends/gl/GlRenderTarget.h"

#include "platform/engine/Log.h"

namespace engine::gl {

bool GlRenderTarget::Ensure(int width, int height, int samples) {
    // Release leaves Fbo at 0, so a call after a refusal fails this test and allocates again.
    if (Fbo && width == Width && height == Height && samples == Samples) return true;
    Release();
    Width = width;
    Height = height;
    Samples = samples;
    glGenFramebuffers(1, &Fbo);
    glGenRenderbuffers(1, &ColorBuffer);
    glGenRenderbuffers(1, &DepthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, ColorBuffer);
    // A sample count of 0 gives ordinary storage. Colour and depth must have the same count, or
    // the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, DepthBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, Fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ColorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, DepthBuffer);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Warning("offscreen view buffer not available; drawing straight to the window");
        Release();
    }
    return complete;
}

void GlRenderTarget::BlitTo(GLuint target, int width, int height, bool smooth) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    if (Samples > 0 && (width != Width || height != Height)) {
        // A multisampled buffer resolves only at its own size; the profiles never ask for both.
        glBlitFramebuffer(0, 0, Width, Height, 0, 0, Width, Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        glBlitFramebuffer(0, 0, Width, Height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          width == Width || !smooth ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

void GlRenderTarget::Release() {
    if (Fbo) glDeleteFramebuffers(1, &Fbo);
    if (ColorBuffer) glDeleteRenderbuffers(1, &ColorBuffer);
    if (DepthBuffer) glDeleteRenderbuffers(1, &DepthBuffer);
    Fbo = ColorBuffer = DepthBuffer = 0;
    Width = Height = 0;
    // No request has -1 samples, while 0 is a valid one that means no multisampling.
    Samples = -1;
}

} // namespace engine::gl
