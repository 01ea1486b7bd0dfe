#pragma once
// Draws the user interface over the 3D view: textured, tinted quads in window pixels with
// rounded corners, soft edges (for drop shadows), radial sweeps and a clip window (for fill
// amounts). Each quad is drawn by the plainest of six programs that can draw it (three shapes,
// each with or without a texture). A quad joins an earlier batch of its program and texture when
// nothing queued since overlaps it, so a screen of buttons with labels costs a few draw calls, not
// two for each button: a software rasteriser pays dearly for each one. Batches are drawn at End
// and when the clip window changes, from one vertex upload.

#include "platform/backends/gl/GlShader.h"
#include "platform/engine/Math.h"

#include "platform/backends/gl/GlApi.h"

#include <vector>

namespace engine::gl {

struct UiQuad {
    float X = 0, Y = 0, Width = 0, Height = 0; // pixels, from the top left of the window
    Color Tint;
    GLuint Texture = 0;     // 0: plain colour
    bool Mipmapped = false; // the texture has mipmaps (pictures drawn much smaller)
    // The texture's texels fall one for one on whole pixels (text drawn at its own size): it is
    // read without filtering, which looks the same for less. Ignored unless X, Y, Width and Height
    // are whole pixels and the quad is square-cornered with no sweep.
    bool TexelExact = false;
    float U0 = 0, V0 = 0, U1 = 1, V1 = 1; // texture corners at the top left and bottom right
    float Radius = 0;                     // corner radius, pixels
    float Softness = 1;                   // width of the edge fade, pixels
    // The part of the quad drawn, as fractions of its width and height (fill amounts).
    float ClipX0 = 0, ClipY0 = 0, ClipX1 = 1, ClipY1 = 1;
    // A full-turn sweep: the share drawn (0..1; negative: no sweep), from an angle in radians
    // (0 pointing right, counter-clockwise positive), clockwise or not.
    float Sweep = -1;
    float SweepStart = 0;
    bool SweepClockwise = true;
};

class GlUiRenderer {
public:
    GlUiRenderer() = default;
    ~GlUiRenderer();

    bool Initialise();
    // Starts a UI pass over a framebuffer of this size.
    void Begin(int width, int height);
    void Draw(const UiQuad& quad);
    // Only the part of later quads inside this pixel rectangle is drawn (masks, scroll views);
    // a width of zero or less ends the clipping.
    void SetScissor(float x, float y, float width, float height);
    void End();
    // Draw calls of the current or last pass.
    int DrawCalls() const { return Calls; }

private:
    enum class Kind { Plain, Shape, Sweep };
    // How a batch's texture is read: filtered, filtered through mipmaps, or texel for pixel.
    enum class Sampling { Linear, Mipmapped, Exact };
    // A rectangle in window pixels, from its top left (X0, Y0) to its bottom right (X1, Y1).
    struct Area {
        float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
        bool Overlaps(const Area& o) const { return X0 < o.X1 && o.X0 < X1 && Y0 < o.Y1 && o.Y0 < Y1; }
    };
    // Quads waiting to be drawn with one program and texture, and the areas they cover.
    struct Batch {
        Kind BatchKind = Kind::Plain;
        GLuint Texture = 0;
        Sampling Filter = Sampling::Linear;
        std::vector<float> Vertices;
        std::vector<Area> Covered;
        bool Overlaps(const Area& area) const;
    };
    // The program for quads of this kind, with or without a texture, built on first use; nullptr
    // when it does not build.
    GlShader* Program(Kind kind, bool untextured);
    static int ProgramIndex(Kind kind, bool untextured);
    // The batch a quad of this program and texture covering this area joins: the latest one of
    // the same kind that no later batch overlaps there, or a new one at the end.
    Batch& BatchFor(Kind kind, GLuint texture, Sampling filter, const Area& area);
    static Sampling SamplingOf(const UiQuad& quad);
    // Draws every waiting batch in order.
    void Flush();
    void DrawBatch(const Batch& batch, GLint first);

    GlShader Programs[6];
    int CurrentProgram = -1;
    GLuint Vao = 0, Buffer = 0, White = 0, ClampSampler = 0, MipmapSampler = 0, ExactSampler = 0;
    // The batches of this pass so far; the first Waiting of them are in use, the rest kept for
    // their memory.
    std::vector<Batch> Batches;
    size_t Waiting = 0;
    std::vector<float> Upload;
    int Width = 0, Height = 0, Calls = 0;
};

} // namespace engine::gl
