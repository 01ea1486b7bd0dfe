/*
 * Draws the 2D interface as textured or plain quads, gathered into batches so that many quads
 * share one draw call. Draw turns a quad into six vertices and adds them to a waiting batch of the
 * same program kind, texture and filter; Flush uploads the waiting batches in one buffer and draws
 * them in order. Begin must come first, since it sets the screen size and blending, and End draws
 * what still waits. Changing the scissor also flushes, because the rectangle applies to whole draw
 * calls.
 */
#include "platform/backends/gl/GlUiRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

namespace engine::gl {
namespace {

// The sum of the attribute sizes in Initialise, 2+2+4+2+2+2+4. The vertex shader's locations, that
// table and the order of floats written in Draw have to change together with it.
constexpr int FloatsPerVertex = 18;

// What is the same over a whole quad (its colour, size, corners and sweep) is passed flat: a
// software rasteriser then spends nothing per pixel interpolating it.
const char* VertexSource = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalfSize;
layout(location = 5) in vec2 aShape;
layout(location = 6) in vec4 aSweep;
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColor;
#ifdef SHAPE
out vec2 vLocal;
flat out vec2 vHalfSize;
flat out vec2 vShape;
#endif
#ifdef SWEEP
flat out vec4 vSweep;
#endif
void main() {
    vUv = aUv;
    vColor = aColor;
#ifdef SHAPE
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vShape = aShape;
#endif
#ifdef SWEEP
    vSweep = aSweep;
#endif
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// With SHAPE, d is the distance to a rounded box drawn in by half the softness, so the fade ends
// at the quad's border: for half size 50, radius 0 and softness 2, the edge factor is 1 at 48 from
// the centre, 0.5 at 49 and 0 at 50. With SWEEP, y is negated because it grows downwards on
// screen, so angles run anticlockwise from the right. vSweep holds the start in y, the fraction of
// a turn in z and the direction in w: start 0, fraction 0.25 and direction 1 keep the upper right
// quarter.
const char* FragmentSource = R"(
in vec2 vUv;
flat in vec4 vColor;
#ifdef SHAPE
in vec2 vLocal;
flat in vec2 vHalfSize;
flat in vec2 vShape;
#endif
#ifdef SWEEP
flat in vec4 vSweep;
#endif
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    float edge = 1.0;
#ifdef SHAPE
    float radius = vShape.x;
    float softness = max(vShape.y, 0.001);
    vec2 q = abs(vLocal) - (vHalfSize - vec2(radius + softness * 0.5));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    edge = vShape.y <= 0.0 ? 1.0 : clamp(0.5 - d / softness, 0.0, 1.0);
#endif
#ifdef SWEEP
    float angle = atan(-vLocal.y, vLocal.x);
    float turned = mod((angle - vSweep.y) * vSweep.w, 6.2831853);
    if (turned > vSweep.z * 6.2831853) discard;
#endif
#ifdef UNTEXTURED
    vec4 c = vColor;
#else
    vec4 c = texture(uTexture, vUv) * vColor;
#endif
    oColor = vec4(c.rgb, c.a * edge);
}
)";

// The defines of each program: what a quad of that kind needs, and nothing more, since a
// software rasteriser pays for every instruction of the shader on every pixel. Most of a screen's
// pixels are plain colour (panels, buttons): those programs fetch no texel.
const char* const KindDefines[] = {"", "#define SHAPE\n", "#define SHAPE\n#define SWEEP\n"};
const char* const KindNames[] = {"ui plain", "ui shape", "ui sweep"};
// Also the distance between a textured program and its untextured twin in ProgramIndex.
constexpr int Kinds = 3;

} // namespace

GlUiRenderer::~GlUiRenderer() {
    if (Vao) glDeleteVertexArrays(1, &Vao);
    if (Buffer) glDeleteBuffers(1, &Buffer);
    if (White) glDeleteTextures(1, &White);
    if (ClampSampler) glDeleteSamplers(1, &ClampSampler);
    if (MipmapSampler) glDeleteSamplers(1, &MipmapSampler);
    if (ExactSampler) glDeleteSamplers(1, &ExactSampler);
}

bool GlUiRenderer::Initialise() {
    // Plain quads (text, pictures) are most of a screen: that program is made now, so a broken
    // driver shows at once; the others when first drawn with.
    if (!Program(Kind::Plain, false)) return false;
    glGenVertexArrays(1, &Vao);
    glGenBuffers(1, &Buffer);
    glBindVertexArray(Vao);
    glBindBuffer(GL_ARRAY_BUFFER, Buffer);
    const GLsizei stride = FloatsPerVertex * sizeof(float);
    // In order of shader location. The byte offsets come out as 0, 8, 16, 32, 40, 48 and 56 within
    // a stride of 72. The vertex array records them with the buffer bound above, so Flush need not
    // set them again.
    const GLint sizes[] = {2, 2, 4, 2, 2, 2, 4};
    size_t offset = 0;
    for (GLuint i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += static_cast<size_t>(sizes[i]) * sizeof(float);
    }
    glBindVertexArray(0);
    // Stands in for the texture of quads that have none. Its handle is also the mark by which
    // DrawBatch picks the programs that fetch no texel.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &White);
    glBindTexture(GL_TEXTURE_2D, White);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Pictures and text on the UI must not wrap around at their edges.
    // Most pictures are drawn about their own size and have no mipmaps; those drawn much smaller do.
    // Text lands texel for pixel, where filtering would only cost time.
    for (auto [sampler, minify, magnify] : {std::tuple{&ClampSampler, GL_LINEAR, GL_LINEAR},
                                            std::tuple{&MipmapSampler, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
                                            std::tuple{&ExactSampler, GL_NEAREST, GL_NEAREST}}) {
        glGenSamplers(1, sampler);
        glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(*sampler, GL_TEXTURE_MIN_FILTER, minify);
        glSamplerParameteri(*sampler, GL_TEXTURE_MAG_FILTER, magnify);
    }
    return true;
}

void GlUiRenderer::Begin(int width, int height) {
    Width = width;
    Height = height;
    Calls = 0;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target gathers coverage: a half-transparent quad over
    // an empty target leaves alpha 0.5, where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    CurrentProgram = -1; // each program learns this pass's screen size when first used
    Waiting = 0;
}

void GlUiRenderer::Draw(const UiQuad& quad) {
    // A sweep of 0 shows nothing, while a negative one means the quad is not swept at all.
    if (quad.Width <= 0 || quad.Height <= 0 || quad.Tint.a <= 0 || quad.Sweep == 0) return;
    // The clip edges are fractions of the quad. With X 100, Width 200 and a clip from 0.25 to 1,
    // the drawn part runs from 150 to 300, and the texture coordinates are cut in the same
    // proportion.
    float cx0 = std::clamp(quad.ClipX0, 0.0f, 1.0f), cx1 = std::clamp(quad.ClipX1, 0.0f, 1.0f);
    float cy0 = std::clamp(quad.ClipY0, 0.0f, 1.0f), cy1 = std::clamp(quad.ClipY1, 0.0f, 1.0f);
    if (cx1 <= cx0 || cy1 <= cy0) return;
    GLuint texture = quad.Texture ? quad.Texture : White;
    Sampling filter = SamplingOf(quad);
    float hw = quad.Width / 2, hh = quad.Height / 2;
    // A radius beyond half the shorter side would make opposite corners overlap.
    float radius = std::clamp(quad.Radius, 0.0f, std::min(hw, hh));
    Kind kind = quad.Sweep >= 0 ? Kind::Sweep : radius > 0 || quad.Softness > 0 ? Kind::Shape : Kind::Plain;
    const Area area{quad.X + quad.Width * cx0, quad.Y + quad.Height * cy0, quad.X + quad.Width * cx1,
                    quad.Y + quad.Height * cy1};
    Batch& batch = BatchFor(kind, texture, filter, area);
    // Recorded after clipping, so parts that are cut away do not keep later quads from moving past
    // this one.
    batch.Covered.push_back(area);
    // Takes a corner as fractions of the whole quad. The local position and half size also refer
    // to the whole quad, so a clipped quad keeps its rounding and sweep where they were instead of
    // fitting them to the visible part.
    auto vertex = [&](float fx, float fy) {
        float u = quad.U0 + (quad.U1 - quad.U0) * fx, v = quad.V0 + (quad.V1 - quad.V0) * fy;
        float px = quad.X + quad.Width * fx, py = quad.Y + quad.Height * fy;
        batch.Vertices.insert(batch.Vertices.end(),
                              {px, py, u, v, quad.Tint.r, quad.Tint.g, quad.Tint.b, quad.Tint.a,
                               px - (quad.X + hw), py - (quad.Y + hh), hw, hh, radius, quad.Softness,
                               quad.Sweep >= 0 ? 1.0f : 0.0f, quad.SweepStart, quad.Sweep,
                               quad.SweepClockwise ? -1.0f : 1.0f});
    };
    vertex(cx0, cy0);
    vertex(cx1, cy0);
    vertex(cx1, cy1);
    vertex(cx0, cy0);
    vertex(cx1, cy1);
    vertex(cx0, cy1);
}

void GlUiRenderer::SetScissor(float x, float y, float width, float height) {
    // Waiting quads were drawn under the old rectangle and must reach GL before it changes.
    Flush();
    if (width <= 0 || height <= 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // GL measures the scissor from the bottom, the UI from the top: on a screen 600 high, y 100
    // with height 50 gives a lower edge of 450.
    glScissor(static_cast<GLint>(std::floor(x)),
              static_cast<GLint>(std::floor(static_cast<float>(Height) - y - height)),
              static_cast<GLsizei>(std::ceil(width)), static_cast<GLsizei>(std::ceil(height)));
}

bool GlUiRenderer::Batch::Overlaps(const Area& area) const {
    // Tests the quads one by one rather than their common bounds, so a quad lying in a gap between
    // them still counts as apart.
    return std::any_of(Covered.begin(), Covered.end(), [&area](const Area& a) { return a.Overlaps(area); });
}

GlUiRenderer::Sampling GlUiRenderer::SamplingOf(const UiQuad& quad) {
    if (!quad.Texture) return Sampling::Linear;
    if (quad.Mipmapped) return Sampling::Mipmapped;
    auto whole = [](float v) { return std::floor(v) == v; };
    // Nearest filtering suits only unscaled texels on whole pixels; a fractional position or size
    // falls back to linear.
    const bool exact = quad.TexelExact && whole(quad.X) && whole(quad.Y) && whole(quad.Width) &&
                       whole(quad.Height) && quad.Radius <= 0 && quad.Sweep < 0;
    return exact ? Sampling::Exact : Sampling::Linear;
}

GlUiRenderer::Batch& GlUiRenderer::BatchFor(Kind kind, GLuint texture, Sampling filter, const Area& area) {
    // Moving a quad before later batches that it does not touch leaves every pixel as it was.
    for (size_t i = Waiting; i-- > 0;) {
        Batch& batch = Batches[i];
        // The match is tested before the overlap, as a quad added to the end of a batch is still
        // drawn over that batch's own quads. For text A, picture B, text C in the same font
        // texture, C joins A if it does not touch B; otherwise the search stops at B and C gets a
        // new batch.
        if (batch.BatchKind == kind && batch.Texture == texture && batch.Filter == filter) return batch;
        if (batch.Overlaps(area)) break;
    }
    // Entries from Waiting onwards are left over from earlier flushes and are used again, hence
    // the clearing below.
    if (Waiting == Batches.size()) Batches.emplace_back();
    Batch& batch = Batches[Waiting++];
    batch.BatchKind = kind;
    batch.Texture = texture;
    batch.Filter = filter;
    batch.Vertices.clear();
    batch.Covered.clear();
    return batch;
}

int GlUiRenderer::ProgramIndex(Kind kind, bool untextured) {
    return static_cast<int>(kind) + (untextured ? Kinds : 0);
}

GlShader* GlUiRenderer::Program(Kind kind, bool untextured) {
    auto index = static_cast<size_t>(kind);
    GlShader& program = Programs[static_cast<size_t>(ProgramIndex(kind, untextured))];
    if (program.IsValid()) return &program;
    // GLSL wants the version line before everything else, so the defines follow it and the shared
    // source comes last.
    std::string defines = std::string("#version 330 core\n") + KindDefines[index];
    if (untextured) defines += "#define UNTEXTURED\n";
    std::string vertex = defines + VertexSource, fragment = defines + FragmentSource;
    std::string name = std::string(KindNames[index]) + (untextured ? " colour" : "");
    // A failed build is not tried again: BuildOnce keeps answering false, and batches of this kind
    // are left out.
    return program.BuildOnce(name, vertex.c_str(), fragment.c_str()) ? &program : nullptr;
}

void GlUiRenderer::Flush() {
    if (Waiting == 0) return;
    Upload.clear();
    for (size_t i = 0; i < Waiting; ++i)
        Upload.insert(Upload.end(), Batches[i].Vertices.begin(), Batches[i].Vertices.end());
    glBindVertexArray(Vao);
    glBindBuffer(GL_ARRAY_BUFFER, Buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Upload.size() * sizeof(float)), Upload.data(),
                 GL_STREAM_DRAW);
    // Counted in vertices, not floats: a batch of two quads holds 216 floats and moves this on by
    // 12. It moves on even when DrawBatch skips a batch, since those vertices are in the buffer
    // all the same.
    GLint first = 0;
    for (size_t i = 0; i < Waiting; ++i) {
        DrawBatch(Batches[i], first);
        first += static_cast<GLint>(Batches[i].Vertices.size() / FloatsPerVertex);
    }
    glBindVertexArray(0);
    Waiting = 0;
}

void GlUiRenderer::DrawBatch(const Batch& batch, GLint first) {
    const bool untextured = batch.Texture == White;
    // Uniforms belong to a program, so they are set at each switch. Between Begin and End no other
    // code may bind a program, or this test would skip a switch that is needed.
    if (ProgramIndex(batch.BatchKind, untextured) != CurrentProgram) {
        GlShader* program = Program(batch.BatchKind, untextured);
        if (!program) return; // logged when it failed to build
        program->Use();
        glUniform2f(program->Uniform("uScreen"), static_cast<float>(Width), static_cast<float>(Height));
        glUniform1i(program->Uniform("uTexture"), 0);
        CurrentProgram = ProgramIndex(batch.BatchKind, untextured);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batch.Texture);
    // Indexed by Sampling, so the order here must follow that enum's values.
    const GLuint samplers[] = {ClampSampler, MipmapSampler, ExactSampler};
    glBindSampler(0, samplers[static_cast<size_t>(batch.Filter)]);
    glDrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(batch.Vertices.size() / FloatsPerVertex));
    ++Calls;
}

void GlUiRenderer::End() {
    // Must come before the state is reset, or the last quads would lose their blending and
    // scissor.
    Flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // A bound sampler overrides the texture's own filtering and wrapping, and would do so for
    // whatever is drawn next from unit 0.
    glBindSampler(0, 0);
}

} // namespace engine::gl
