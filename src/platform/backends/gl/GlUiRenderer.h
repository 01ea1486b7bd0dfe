#pragma once
// Draws the user interface over the 3D view: textured, tinted quads in window pixels with
// rounded corners, soft edges (for drop shadows), radial sweeps and a clip window (for fill
// amounts). Each quad is drawn by the plainest of six programs that can draw it (three shapes,
// each with or without a texture); quads are batched until the texture or the program changes.

#include "platform/backends/gl/GlShader.h"
#include "platform/engine/Math.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine::gl {

struct UiQuad {
    float X = 0, Y = 0, Width = 0, Height = 0; // pixels, from the top left of the window
    Color Tint;
    GLuint Texture = 0;                   // 0: plain colour
    bool Mipmapped = false;               // the texture has mipmaps (pictures drawn much smaller)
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
    int DrawCalls() const { return Calls; }

private:
    enum class Kind { Plain, Shape, Sweep };
    // The program for quads of this kind, with or without a texture, built on first use; nullptr
    // when it does not build.
    GlShader* Program(Kind kind, bool untextured);
    static int ProgramIndex(Kind kind, bool untextured);
    void Flush();

    GlShader Programs[6];
    Kind BatchKind = Kind::Plain;
    int CurrentProgram = -1;
    GLuint Vao = 0, Buffer = 0, White = 0, ClampSampler = 0, MipmapSampler = 0;
    GLuint CurrentTexture = 0;
    bool CurrentMipmapped = false;
    std::vector<float> Vertices;
    int Width = 0, Height = 0, Calls = 0;
};

} // namespace engine::gl
