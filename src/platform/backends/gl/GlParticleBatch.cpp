#include "platform/backends/gl/GlParticleBatch.h"

#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderSettings.h"

#include <glm/gtc/type_ptr.hpp>

#include <string>
#include <utility>

namespace engine::gl {
namespace {

constexpr int FloatsPerParticle = 11; // position, size, colour, stretch
// Round particles no larger than this across are drawn as points: one vertex each, in one
// plain draw, where a quad is four vertices of an instance that the driver walks one at a time.
// Within a metre of the eye, where a point would grow past the driver's largest, they fade out.
constexpr float LargestPoint = 0.3f; // metres

// Quads: corners come from the vertex index of a four-vertex strip. A stretched particle is drawn
// from where it is back along its motion, as wide as its size, turned to face the camera. Points:
// as wide in pixels as the particle's size seen from the eye.
constexpr const char* ParticleVertex = R"(
layout(location = 0) in vec4 aPositionSize;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aStretch;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uRight;
uniform vec3 uUp;
uniform float uPixelAngle;
uniform float uFogDensity;
out vec4 vColor;
out vec2 vCorner;
out float vStreak;
out float vFog;
out float vNear;
void main() {
    vec3 p = aPositionSize.xyz;
    float distance = length(p - uEye);
    float halfSize = max(aPositionSize.w, distance * uPixelAngle * 1.5) * 0.5;
    vColor = aColor;
    vFog = exp(-uFogDensity * distance);
    vNear = smoothstep(1.0, 5.0, distance); // a flake on the lens would cover the view
#ifdef POINTS
    gl_PointSize = 2.0 * halfSize / max(distance * uPixelAngle, 1e-6);
    // Faded out entirely: moved past the far plane, so it is not drawn at all.
    gl_Position = vNear > 0.0 ? uViewProj * vec4(p, 1.0) : vec4(0.0, 0.0, 2.0, 1.0);
#else
    vec2 corner = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, float(gl_VertexID >> 1) * 2.0 - 1.0);
    vec3 world;
    float streak = length(aStretch);
    if (streak > 0.0001) {
        vec3 side = normalize(cross(aStretch, p - uEye));
        world = p - aStretch * (corner.y * 0.5 + 0.5) + side * (corner.x * halfSize);
        vStreak = 1.0;
    } else {
        world = p + (uRight * corner.x + uUp * corner.y) * halfSize;
        vStreak = 0.0;
    }
    vCorner = corner;
    gl_Position = uViewProj * vec4(world, 1.0);
#endif
}
)";

constexpr const char* ParticleFragment = R"(
in vec4 vColor;
in vec2 vCorner;
in float vStreak;
in float vFog;
in float vNear;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
#ifdef POINTS
    float r = length(gl_PointCoord * 2.0 - 1.0);
#else
    float r = vStreak > 0.5 ? abs(vCorner.x) : length(vCorner);
#endif
    float alpha = vColor.a * vNear * (1.0 - smoothstep(0.55, 1.0, r));
    if (alpha < 0.01) discard;
    oColor = vec4(mix(uFogColor, vColor.rgb, vFog), alpha);
}
)";

} // namespace

GlParticleBatch::~GlParticleBatch() {
    for (GLuint buffer : {Buffer, PointBuffer})
        if (buffer) glDeleteBuffers(1, &buffer);
    for (GLuint vao : {Vao, PointVao})
        if (vao) glDeleteVertexArrays(1, &vao);
}

namespace {

// Per-particle attributes from a buffer: once per instance for quads, once per vertex for points.
void ParticleAttributes(GLuint vao, GLuint buffer, GLuint divisor) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    constexpr GLsizei stride = FloatsPerParticle * sizeof(float);
    const GLint sizes[3] = {4, 4, 3};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        glVertexAttribDivisor(i, divisor);
        offset += static_cast<std::size_t>(sizes[i]) * sizeof(float);
    }
    glBindVertexArray(0);
}

} // namespace

bool GlParticleBatch::Initialise() {
    // The programs are compiled when particles are first drawn, off the path to the first frame.
    glGenVertexArrays(1, &Vao);
    glGenBuffers(1, &Buffer);
    ParticleAttributes(Vao, Buffer, 1);
    glGenVertexArrays(1, &PointVao);
    glGenBuffers(1, &PointBuffer);
    ParticleAttributes(PointVao, PointBuffer, 0);
    // A point as large as the largest particle drawn as one, a metre from the eye, at 1080 rows.
    GLfloat range[2] = {1, 1};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
    PointsFit = range[1] >= 255.0f;
    return true;
}

void GlParticleBatch::Gather(const RenderList<ParticleSystem>& systems) {
    Data.clear();
    PointData.clear();
    for (const ParticleSystem* system : systems.Items()) {
        if (!system->IsActiveAndEnabled()) continue;
        float stretch = system->Settings.Stretch;
        bool points = PointsFit && stretch <= 0 && system->Settings.SizeMax <= LargestPoint;
        std::vector<float>& into = points ? PointData : Data;
        for (const Particle& p : system->Particles()) {
            Vector3 at = system->WorldPosition(p);
            Color c = system->ColorOf(p);
            Vector3 trail = stretch > 0 ? system->WorldVelocity(p) * stretch : Vector3{};
            into.insert(into.end(),
                        {at.x, at.y, at.z, p.Size, c.r, c.g, c.b, c.a, trail.x, trail.y, trail.z});
        }
    }
    Instances = static_cast<int>(Data.size() / FloatsPerParticle);
    Points = static_cast<int>(PointData.size() / FloatsPerParticle);
    Uploaded = false;
}

GlShader* GlParticleBatch::Program(bool points) {
    GlShader& shader = points ? PointShader : Shader;
    std::string version = std::string("#version 330 core\n") + (points ? "#define POINTS\n" : "");
    std::string vertex = version + ParticleVertex, fragment = version + ParticleFragment;
    return shader.BuildOnce(points ? "particle points" : "particles", vertex.c_str(), fragment.c_str())
               ? &shader
               : nullptr;
}

void GlParticleBatch::Upload() {
    if (Uploaded) return;
    for (auto [buffer, data] : {std::pair{Buffer, &Data}, std::pair{PointBuffer, &PointData}}) {
        if (data->empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->size() * sizeof(float)), data->data(),
                     GL_STREAM_DRAW);
    }
    Uploaded = true;
}

bool GlParticleBatch::Use(GlShader* shader, const ParticleView& view) {
    if (!shader) return false;
    const RenderSettings& settings = *view.Settings;
    shader->Use();
    glUniformMatrix4fv(shader->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.ViewProj));
    glUniform3fv(shader->Uniform("uEye"), 1, glm::value_ptr(view.Eye));
    glUniform3fv(shader->Uniform("uRight"), 1, glm::value_ptr(view.Right));
    glUniform3fv(shader->Uniform("uUp"), 1, glm::value_ptr(view.Up));
    glUniform1f(shader->Uniform("uPixelAngle"), view.PixelAngle);
    glUniform1f(shader->Uniform("uFogDensity"), settings.Fog ? settings.FogDensity : 0.0f);
    glUniform3f(shader->Uniform("uFogColor"), settings.FogColor.r, settings.FogColor.g, settings.FogColor.b);
    return true;
}

int GlParticleBatch::Draw(const ParticleView& view) {
    if (Instances == 0 && Points == 0) return 0;
    Upload();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    int calls = 0;
    if (Points > 0 && Use(Program(true), view)) {
        SetProgramPointSize(true);
        glBindVertexArray(PointVao);
        glDrawArrays(GL_POINTS, 0, Points);
        SetProgramPointSize(false);
        ++calls;
    }
    if (Instances > 0 && Use(Program(false), view)) {
        glBindVertexArray(Vao);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, Instances);
        ++calls;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return calls;
}

} // namespace engine::gl
