#pragma once
// Draws the particles of every enabled particle system in at most two calls per view, gathered
// once a frame: small round ones (snow flakes, confetti) as points, the others as camera-facing
// quads (streaks for fast, stretched ones) of one instanced call.

#include "platform/backends/gl/GlShader.h"

#include "platform/backends/gl/GlApi.h"
#include <glm/glm.hpp>

#include <vector>

namespace engine {
class ParticleSystem;
struct RenderSettings;
template <class T> class RenderList;
} // namespace engine

namespace engine::gl {

// What the particles of one view share.
struct ParticleView {
    glm::mat4 ViewProj{1};
    glm::vec3 Eye{0}, Right{1, 0, 0}, Up{0, 1, 0};
    float PixelAngle = 0; // radians one pixel of the view covers: keeps thin streaks visible
    const RenderSettings* Settings = nullptr;
};

class GlParticleBatch {
public:
    GlParticleBatch() = default;
    ~GlParticleBatch();
    GlParticleBatch(const GlParticleBatch&) = delete;
    GlParticleBatch& operator=(const GlParticleBatch&) = delete;

    // Compiles the shader; false (with a logged reason) when it cannot.
    bool Initialise();
    // Copies the live particles of the listed systems that are active and enabled; once a frame.
    void Gather(const RenderList<ParticleSystem>& systems);
    // Draws what was gathered, blended over the view; returns the draw calls made (0 to 2).
    int Draw(const ParticleView& view);
    int Count() const { return Instances + Points; }

private:
    // The quads' or the points' program, built on first use; nullptr (logged) when it does not build.
    GlShader* Program(bool points);
    bool Use(GlShader* shader, const ParticleView& view);
    void Upload();

    GlShader Shader, PointShader;
    GLuint Vao = 0, Buffer = 0, PointVao = 0, PointBuffer = 0;
    std::vector<float> Data, PointData;
    int Instances = 0, Points = 0;
    bool PointsFit = false; // the driver draws points as large as the largest drawn as one
    bool Uploaded = false;
};

} // namespace engine::gl
