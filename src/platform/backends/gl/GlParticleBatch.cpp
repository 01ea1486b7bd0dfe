#include "platform/backends/gl/GlParticleBatch.h"

#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderSettings.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {
namespace {

constexpr int FloatsPerParticle = 11; // position, size, colour, stretch

// Corners come from the vertex index of a four-vertex strip. A stretched particle is drawn from
// where it is back along its motion, as wide as its size, turned to face the camera.
constexpr const char* ParticleVertex = R"(#version 330 core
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
    vec2 corner = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, float(gl_VertexID >> 1) * 2.0 - 1.0);
    vec3 p = aPositionSize.xyz;
    float distance = length(p - uEye);
    float halfSize = max(aPositionSize.w, distance * uPixelAngle * 1.5) * 0.5;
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
    vColor = aColor;
    vCorner = corner;
    vFog = exp(-uFogDensity * distance);
    vNear = smoothstep(1.0, 5.0, distance); // a flake on the lens would cover the view
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

constexpr const char* ParticleFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vCorner;
in float vStreak;
in float vFog;
in float vNear;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
    float r = vStreak > 0.5 ? abs(vCorner.x) : length(vCorner);
    float alpha = vColor.a * vNear * (1.0 - smoothstep(0.55, 1.0, r));
    if (alpha < 0.01) discard;
    oColor = vec4(mix(uFogColor, vColor.rgb, vFog), alpha);
}
)";

} // namespace

GlParticleBatch::~GlParticleBatch() {
    if (Buffer) glDeleteBuffers(1, &Buffer);
    if (Vao) glDeleteVertexArrays(1, &Vao);
}

bool GlParticleBatch::Initialise() {
    // The program is compiled when particles are first drawn, off the path to the first frame.
    glGenVertexArrays(1, &Vao);
    glGenBuffers(1, &Buffer);
    glBindVertexArray(Vao);
    glBindBuffer(GL_ARRAY_BUFFER, Buffer);
    constexpr GLsizei stride = FloatsPerParticle * sizeof(float);
    const GLint sizes[3] = {4, 4, 3};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        glVertexAttribDivisor(i, 1);
        offset += static_cast<std::size_t>(sizes[i]) * sizeof(float);
    }
    glBindVertexArray(0);
    return true;
}

void GlParticleBatch::Gather(const RenderList<ParticleSystem>& systems) {
    Data.clear();
    for (const ParticleSystem* system : systems.Items()) {
        if (!system->IsActiveAndEnabled()) continue;
        float stretch = system->Settings.Stretch;
        for (const Particle& p : system->Particles()) {
            Vector3 at = system->WorldPosition(p);
            Color c = system->ColorOf(p);
            Vector3 trail = stretch > 0 ? system->WorldVelocity(p) * stretch : Vector3{};
            Data.insert(Data.end(),
                        {at.x, at.y, at.z, p.Size, c.r, c.g, c.b, c.a, trail.x, trail.y, trail.z});
        }
    }
    Instances = static_cast<int>(Data.size() / FloatsPerParticle);
    Uploaded = false;
}

int GlParticleBatch::Draw(const ParticleView& view) {
    if (Instances == 0 || !Shader.BuildOnce("particles", ParticleVertex, ParticleFragment)) return 0;
    if (!Uploaded) {
        glBindBuffer(GL_ARRAY_BUFFER, Buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Data.size() * sizeof(float)), Data.data(),
                     GL_STREAM_DRAW);
        Uploaded = true;
    }
    const RenderSettings& settings = *view.Settings;
    Shader.Use();
    glUniformMatrix4fv(Shader.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.ViewProj));
    glUniform3fv(Shader.Uniform("uEye"), 1, glm::value_ptr(view.Eye));
    glUniform3fv(Shader.Uniform("uRight"), 1, glm::value_ptr(view.Right));
    glUniform3fv(Shader.Uniform("uUp"), 1, glm::value_ptr(view.Up));
    glUniform1f(Shader.Uniform("uPixelAngle"), view.PixelAngle);
    glUniform1f(Shader.Uniform("uFogDensity"), settings.Fog ? settings.FogDensity : 0.0f);
    glUniform3f(Shader.Uniform("uFogColor"), settings.FogColor.r, settings.FogColor.g, settings.FogColor.b);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(Vao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, Instances);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return 1;
}

} // namespace engine::gl
