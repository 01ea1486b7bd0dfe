#include "platform/backends/gl/GlSceneRenderer.h"

#include "platform/backends/gl/GroundCells.h"

#include "platform/backends/gl/MeshSquares.h"
#include "platform/backends/gl/SceneShaders.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Terrain.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace engine::gl {

// A terrain's ground mesh, rebuilt when its heights change.
struct GlSceneRenderer::TerrainMesh {
    // The terrain's life token. Terrains are keyed by address, and this tells a new terrain at an
    // old address from the one the mesh was made for.
    std::weak_ptr<const void> Owner;
    std::uint64_t Revision = 0;
    size_t SampleCount = 0;
    // The ground cut into square chunks, so the parts out of view or beyond the draw distance are
    // skipped: plain, for blending the layers per pixel (Blended), or with the layers' mean colours
    // blended per vertex. Only the kind the quality draws is made; the GPU holds their vertices.
    std::vector<std::shared_ptr<Mesh>> Chunks;
    std::vector<GroundCells> Cells;          // each chunk's place in the field
    int OrderedRow = -1, OrderedColumn = -1; // the cell of the eye the chunks were last ordered for
    bool Blended = false;
    std::shared_ptr<Texture> Detail; // the first layer's pattern around mid grey (x0.5)
    // Address and Revision of each layer's picture at build time. Tints and Detail are computed
    // from those pixels, so a swapped or edited picture must make the mesh stale.
    std::vector<std::pair<const Texture*, std::uint64_t>> LayerVersions;
    float MinHeight = 0, MaxHeight = 0;
    // Not owning. Gather drops the entry in the first frame the terrain is no longer listed and
    // enabled, before a draw could read through this pointer.
    const Terrain* Source = nullptr;
    float Model[16] = {}, Normal[9] = {}; // this frame's, shared by the chunks
};

// The frame's lights in the form the shaders take. Without a sun the colour stays black and
// shadows stay off. Standby holds a second set that also has the lamps that are switched off.
struct GlSceneRenderer::FrameLights {
    glm::vec3 Direction{0, -1, 0}; // the way the main light travels
    glm::vec3 Color{0};
    float SunIntensity = 0;
    LightShadows Shadows = LightShadows::None;
    LocalLights Local;
};

namespace {

// Also the size of the seed buffer made in Initialise. DrawWeather caps its count at this, since
// more instances would read past the buffer's end.
constexpr int MaxWeatherParticles = 4000;

// Adds the time from its making to its end to a total, in seconds.
class CpuTimer {
public:
    // The total is held by reference and must outlive the timer. Keep the scopes apart: one timer
    // inside another on the same total would count the time twice.
    explicit CpuTimer(double& total) : Total(total) {}
    ~CpuTimer() { Total += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(); }
    CpuTimer(const CpuTimer&) = delete;
    CpuTimer& operator=(const CpuTimer&) = delete;

private:
    double& Total;
    std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
};

glm::vec3 ToGlm(Vector3 v) {
    return {v.x, v.y, v.z};
}

float SmoothStep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Averages red, green and blue over the whole picture and scales them to 0 to 1; alpha is ignored
// and returned as 1. A missing or empty picture yields a grass green, the same one BindSurface
// uses for a terrain without layers.
Color MeanColor(const Texture* texture) {
    if (!texture || texture->Pixels.empty()) return {0.42f, 0.62f, 0.3f, 1};
    double sum[3] = {0, 0, 0};
    size_t count = texture->Pixels.size() / 4;
    for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c)
            sum[c] += texture->Pixels[i * 4 + static_cast<size_t>(c)];
    auto mean = [&](int c) { return static_cast<float>(sum[c] / static_cast<double>(count) / 255.0); };
    return {mean(0), mean(1), mean(2), 1};
}

// Cuts a heightfield mesh (vertices row-major, columns x rows) into chunks of up to 32 x 32 cells,
// keeping the normals the whole field gave them. Each is sized exactly and lives on the GPU once
// drawn; `cells` gets each one's place in the field.
std::vector<std::shared_ptr<Mesh>> Chunks(const Mesh& field, int columns, int rows,
                                          std::vector<GroundCells>& places) {
    constexpr int cells = 32;
    std::vector<std::shared_ptr<Mesh>> chunks;
    places.clear();
    for (int r0 = 0; r0 + 1 < rows; r0 += cells)
        for (int c0 = 0; c0 + 1 < columns; c0 += cells) {
            // The end row and column are included, so neighbours both hold the vertices of their
            // common edge and no gap opens. A field 70 columns wide has 69 cells and gives chunks
            // over columns 0 to 32, 32 to 64 and 64 to 69.
            int r1 = std::min(r0 + cells, rows - 1), c1 = std::min(c0 + cells, columns - 1);
            auto chunk = std::make_shared<Mesh>();
            chunk->FreeAfterUpload = true;
            int width = c1 - c0 + 1;
            // At most 33 x 33 = 1089 vertices, well inside the range of 16-bit indices.
            chunk->Vertices.reserve(static_cast<size_t>(width * (r1 - r0 + 1)));
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c)
                    chunk->Vertices.push_back(field.Vertices[static_cast<size_t>(r * columns + c)]);
            // Any order will do until the first view orders the cells for its eye.
            places.push_back({r0, c0, r1 - r0, c1 - c0});
            // The chunk's own corner stands in for the eye here. OrderGround later replaces the
            // order with one of the same cells, so the index count has to stay the same.
            chunk->Indices = places.back().NearFirst(static_cast<float>(c0), static_cast<float>(r0));
            chunk->MarkChanged();
            chunks.push_back(std::move(chunk));
        }
    return chunks;
}

// Tints a heightfield mesh with the terrain's layers blended as the per-pixel shader blends them:
// slopes take the second layer, peaks the third.
void TintByLayers(Mesh& ground, const Terrain& terrain, float minHeight, float maxHeight) {
    // A layer the terrain lacks takes the first one's mean colour; with no layers at all,
    // MeanColor falls back to its green.
    Color layerColor[3];
    for (size_t i = 0; i < 3; ++i)
        layerColor[i] = MeanColor(i < terrain.Layers.size()
                                      ? terrain.Layers[i].Diffuse.get()
                                      : (terrain.Layers.empty() ? nullptr : terrain.Layers[0].Diffuse.get()));
    // The floor keeps a completely flat terrain from dividing by zero below.
    float range = std::max(maxHeight - minHeight, 0.001f);
    for (Vertex& v : ground.Vertices) {
        // A normal with y of 0.85 or more counts as level and one of 0.65 or less as fully steep.
        float steep = terrain.Layers.size() > 1 ? SmoothStep(0.85f, 0.65f, v.Normal.y) : 0.0f;
        float peak =
            terrain.Layers.size() > 2 ? SmoothStep(0.7f, 0.85f, (v.Position.y - minHeight) / range) : 0.0f;
        auto blend = [&](float a, float b, float c) {
            // Slope first, then height over the result: with a = 0.2, b = 0.6, steep 0.5 the slope
            // gives 0.4, and c = 1 at peak 0.5 lifts that to 0.7. At peak 1 the third layer hides
            // both others.
            return (a + (b - a) * steep) + (c - (a + (b - a) * steep)) * peak;
        };
        v.Tint = {blend(layerColor[0].r, layerColor[1].r, layerColor[2].r),
                  blend(layerColor[0].g, layerColor[1].g, layerColor[2].g),
                  blend(layerColor[0].b, layerColor[1].b, layerColor[2].b), 1};
    }
    ground.MarkChanged();
}

// Meshes larger than this across, with more triangles than PieceTriangles, are drawn in pieces.
constexpr float PieceSide = 48; // metres of the mesh's own x and z
// Both limits must be passed, as pieces cost extra draw calls: a large mesh of few triangles, or a
// dense small one, gains little from culling its parts.
constexpr size_t PieceTriangles = 1000;

// The pattern of a tile divided by its mean colour, halved so brighter-than-mean fits in a byte.
std::shared_ptr<Texture> DetailOf(const Texture& tile) {
    // The shader side can multiply this pattern with the tint per vertex, so the mean colour must
    // be divided out here or it would count twice.
    Color mean = MeanColor(&tile);
    std::vector<std::uint8_t> pixels = tile.Pixels;
    const float means[3] = {mean.r, mean.g, mean.b};
    for (size_t i = 0; i < pixels.size() / 4; ++i)
        for (size_t c = 0; c < 3; ++c) {
            // A value equal to the mean becomes 0.5. With a mean of 0.4, a pixel of 0.6 gives 0.75
            // and is stored as 191; anything above twice the mean is cut at 255. The floor of 0.02
            // keeps nearly black channels from blowing up.
            float v = static_cast<float>(pixels[i * 4 + c]) / 255.0f / std::max(means[c], 0.02f) * 0.5f;
            pixels[i * 4 + c] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f);
        }
    return std::make_shared<Texture>(tile.Width, tile.Height, std::move(pixels), "terrain detail");
}
glm::vec3 ToGlm(Color c) {
    return {c.r, c.g, c.b};
}

constexpr int SkyRings = 10, SkySegments = 24;

// The sky dome's upper half and a thin band under the horizon. With fog the sky below that band
// is the fog colour the view is cleared to, so the lower half would only cost fill.
std::shared_ptr<Mesh> SkyCap(const Mesh& dome) {
    // With 10 rings this is ring 6. The counts below rely on Mesh::Sphere storing its vertices
    // ring by ring from the top, SkySegments + 1 to a ring, and six indices to a quad.
    constexpr int BandRing = SkyRings / 2 + 1; // the first ring under the horizon, moved up to it
    constexpr size_t Stride = SkySegments + 1;
    auto cap = std::make_shared<Mesh>();
    // Seven rings of 25 vertices, 175 in all. The indices kept are those of the six bands between
    // them, 6 * 24 * 6 = 864, so none points at a vertex left out.
    cap->Vertices.assign(dome.Vertices.begin(),
                         dome.Vertices.begin() + static_cast<long>(Stride * (BandRing + 1)));
    for (size_t i = Stride * BandRing; i < cap->Vertices.size(); ++i) {
        // Flattening to y = 0 and normalising moves the ring out to the unit circle before it is
        // lowered by 0.06.
        Vector3& p = cap->Vertices[i].Position;
        p = Vector3{p.x, 0, p.z}.Normalized() + Vector3{0, -0.06f, 0}; // just under the fog band
    }
    cap->Indices.assign(dome.Indices.begin(),
                        dome.Indices.begin() + static_cast<long>(BandRing * SkySegments * 6));
    cap->MarkChanged();
    return cap;
}

// The columns are the rotated axes, so the matrix turns local directions into world ones.
glm::mat3 RotationMatrix(Quaternion q) {
    glm::vec3 x = ToGlm(q * Vector3::Right()), y = ToGlm(q * Vector3::Up()),
              z = ToGlm(q * Vector3::Forward());
    return glm::mat3(x, y, z);
}

// The engine composes position, rotation and per-axis scale; so does this matrix.
void WorldMatrices(const Transform& transform, glm::mat4& model, glm::mat3& normal) {
    glm::mat3 rotation = RotationMatrix(transform.Rotation());
    glm::vec3 scale = ToGlm(transform.LossyScale());
    glm::mat3 scaled(rotation[0] * scale.x, rotation[1] * scale.y, rotation[2] * scale.z);
    model = glm::mat4(scaled);
    model[3] = glm::vec4(ToGlm(transform.Position()), 1);
    // Normals take the inverse scale, or they would tilt on a stretched mesh: with a scale of 2
    // along x their x part is halved. An axis scaled to nearly nothing gives 0 rather than
    // infinity. The result is not of unit length.
    auto inverse = [](float s) { return std::fabs(s) > 1e-6f ? 1.0f / s : 0.0f; };
    normal = glm::mat3(rotation[0] * inverse(scale.x), rotation[1] * inverse(scale.y),
                       rotation[2] * inverse(scale.z));
}

// The view matrix of an engine camera: x right, y up, looking along its forward axis. The engine's
// forward is +z, so this mirrors the scene and outward faces wind clockwise on screen.
glm::mat4 ViewMatrix(const Transform& transform) {
    // The rows hold the camera's axes and the last column the eye projected on them, negated.
    // Forward is negated because GL looks down -z. This relies on the three axes being
    // perpendicular and of unit length.
    glm::vec3 eye = ToGlm(transform.Position());
    glm::vec3 r = ToGlm(transform.Right()), u = ToGlm(transform.Up()), f = ToGlm(transform.Forward());
    glm::mat4 view(1);
    view[0] = {r.x, u.x, -f.x, 0};
    view[1] = {r.y, u.y, -f.y, 0};
    view[2] = {r.z, u.z, -f.z, 0};
    view[3] = {-glm::dot(r, eye), -glm::dot(u, eye), glm::dot(f, eye), 1};
    return view;
}

struct Frustum {
    std::array<glm::vec4, 6> Planes;
    // Each clip plane is the matrix's fourth row plus or minus one of the others, with its normal
    // pointing inwards. Dividing by the normal's length makes the dot product in Sees a true
    // distance, which can be compared with a radius.
    explicit Frustum(const glm::mat4& m) {
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        Planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                  row(3) - row(1), row(3) + row(2), row(3) - row(2)};
        for (auto& p : Planes)
            p /= glm::length(glm::vec3(p));
    }
    // Rejects a sphere that lies wholly outside one plane. One near a corner may pass though it is
    // out of view, which costs a draw but never loses anything visible.
    bool Sees(glm::vec3 centre, float radius) const {
        for (const auto& p : Planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// The longest column gives the largest stretch along an axis. Scaling a bounding radius by it
// keeps the sphere large enough under uneven scale.
float MaxScale(const glm::mat4& m) {
    return std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// Where a mesh's (or a piece's) triangles start in its index buffer, as GL takes it.
const void* IndexOffset(const GpuMesh& mesh) {
    // GL wants bytes, so a FirstIndex of 1200 becomes 2400 with 16-bit indices and 4800 with
    // 32-bit ones.
    const std::size_t size =
        mesh.IndexType == GL_UNSIGNED_SHORT ? sizeof(std::uint16_t) : sizeof(std::uint32_t);
    return reinterpret_cast<const void*>(static_cast<std::size_t>(mesh.FirstIndex) * size);
}

// Points locations 4 to 7 at the model matrix and 8 to 10 at the normal matrix, in whatever vertex
// array is bound. The first instance is built into the offsets, so every batch of a list can share
// one buffer and must set these again before its draw.
void SetInstanceAttributes(GLuint buffer, std::size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // 16 floats of model and 9 of normal, 100 bytes, which has to match the layout of Instance:
    // the sixth instance starts at byte 500.
    constexpr GLsizei stride = sizeof(float) * 25;
    const std::size_t base = firstInstance * stride;
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + i * 16));
        // A divisor of 1 moves on once per instance; without it the matrices would change from
        // vertex to vertex.
        glVertexAttribDivisor(4 + i, 1);
    }
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(8 + i);
        glVertexAttribPointer(8 + i, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + 64 + i * 12));
        glVertexAttribDivisor(8 + i, 1);
    }
}

} // namespace

GlSceneRenderer::GlSceneRenderer() = default;

// Needs the GL context current. The colour textures of the render targets are not deleted here, as
// they belong to Gpu.
GlSceneRenderer::~GlSceneRenderer() {
    for (auto& [texture, target] : Targets) {
        glDeleteFramebuffers(1, &target.Framebuffer);
        glDeleteRenderbuffers(1, &target.Depth);
    }
    if (InstanceBuffer) glDeleteBuffers(1, &InstanceBuffer);
    if (WeatherBuffer) glDeleteBuffers(1, &WeatherBuffer);
    if (EmptyVao) glDeleteVertexArrays(1, &EmptyVao);
    if (WeatherVao) glDeleteVertexArrays(1, &WeatherVao);
    if (StarsBuffer) glDeleteBuffers(1, &StarsBuffer);
    if (StarsVao) glDeleteVertexArrays(1, &StarsVao);
    if (ShadowFbo) glDeleteFramebuffers(1, &ShadowFbo);
    if (ShadowTexture) glDeleteTextures(1, &ShadowTexture);
    if (DetailSampler) glDeleteSamplers(1, &DetailSampler);
}

bool GlSceneRenderer::Initialise() {
    if (!Particles.Initialise()) return false;
    glGenBuffers(1, &InstanceBuffer);
    glGenVertexArrays(1, &EmptyVao);

    // Fixed random seeds for the weather particles: position in a unit box and a speed factor.
    engine::Random rng(7);
    std::vector<float> seeds(MaxWeatherParticles * 4);
    for (float& s : seeds)
        s = rng.Value();
    glGenVertexArrays(1, &WeatherVao);
    glGenBuffers(1, &WeatherBuffer);
    glBindVertexArray(WeatherVao);
    glBindBuffer(GL_ARRAY_BUFFER, WeatherBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(seeds.size() * sizeof(float)), seeds.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glVertexAttribDivisor(0, 1);
    glBindVertexArray(0);

    // Stars: directions over the upper half of the sky, each with a brightness.
    std::vector<float> stars;
    while (stars.size() < static_cast<size_t>(StarCount) * 4) {
        glm::vec3 d{rng.Range(-1.0f, 1.0f), rng.Value(), rng.Range(-1.0f, 1.0f)}; // left to right
        if (glm::length(d) > 1 || glm::length(d) < 0.2f) continue;
        float light = 0.35f + 0.65f * rng.Value() * rng.Value();
        stars.insert(stars.end(), {d.x, d.y, d.z, light});
    }
    glGenVertexArrays(1, &StarsVao);
    glGenBuffers(1, &StarsBuffer);
    glBindVertexArray(StarsVao);
    glBindBuffer(GL_ARRAY_BUFFER, StarsBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stars.size() * sizeof(float)), stars.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);

    // The ground's pattern is fine speckle that its smaller mipmaps average away: one mipmap per
    // pixel shows it as well as a blend of two, at half the texels fetched on most of the screen.
    glGenSamplers(1, &DetailSampler);
    glSamplerParameteri(DetailSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(DetailSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(DetailSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(DetailSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);

    SkyDome = Mesh::Sphere(1, SkyRings, SkySegments);
    FoggedSkyDome = SkyCap(*SkyDome);
    return true;
}

// The order counts. Items and lights are gathered first, since every view reads them; render
// targets are drawn next, so surfaces in the window show this frame's picture; clean-up comes
// last, when no draw item will be used again.
void GlSceneRenderer::Render(World& world, int width, int height) {
    FrameStats = {};
    // A world without settings draws with these. They are static because the views keep a pointer
    // to the settings.
    static const RenderSettings defaults;
    const RenderSettings* found = world.FindService<RenderSettings>();
    const RenderSettings& settings = found ? *found : defaults;
    Quality = QualityProfile::ForLevel(settings.QualityLevel);
    WeatherTime = static_cast<float>(world.Time.RealNow);

    RenderRegistry& registry = RenderRegistry::Of(world);
    FrameLights lights;
    {
        CpuTimer timer(FrameStats.CpuSeconds);
        Queue.Gather(registry);
        Gather(registry);
        Particles.Gather(registry.Particles);
        lights = LightsOf(Queue);
        if (!Standby) Standby = std::make_unique<FrameLights>();
        // Standby is refilled each frame, and Preparing is set when it holds more lamps than are
        // lit now. DrawBatches calls PrepareStandby on the strength of that.
        Preparing = WithStandby(settings, lights, *Standby);
        PrepareBudget = 2; // each costs about a shader compile: a few a frame keeps frames short
    }
    FrameStats.Cameras = static_cast<int>(Queue.Cameras().size());
    for (const Camera* camera : Queue.Cameras())
        if (!camera->TargetTexture && camera->ClearToSky && !camera->Orthographic) {
            OrderGround(ToGlm(camera->GetTransform().Position()));
            break;
        }

    DrawTargets(settings, lights);

    // Rounded to the nearest pixel and at least 1, as a view of size 0 could not be allocated:
    // 1366 wide at a scale of 0.75 gives 1024.5 and then 1025.
    int viewWidth = std::max(1, static_cast<int>(std::lround(width * Quality.RenderScale)));
    int viewHeight = std::max(1, static_cast<int>(std::lround(height * Quality.RenderScale)));
    bool offscreen = (Quality.MsaaSamples > 0 || viewWidth != width) &&
                     Offscreen.Ensure(viewWidth, viewHeight, Quality.MsaaSamples);
    // When the driver refuses the buffer, the frame is drawn into the window at full size and
    // without multisampling.
    if (!offscreen) viewWidth = width, viewHeight = height;
    OffscreenView = offscreen;
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? Offscreen.Framebuffer() : 0);
    glViewport(0, 0, viewWidth, viewHeight);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys both the depth mask and the scissor, so each is set before it. This clear
    // covers the parts of the window that no camera's viewport reaches.
    glDepthMask(GL_TRUE);
    glClearColor(0.08f, 0.09f, 0.11f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Cleared again after the render targets. Once the main view has made the shadow map it stays
    // ready, and the cameras drawn after it in this frame read the same map.
    ShadowReady = false;
    for (const Camera* camera : Queue.Cameras()) {
        if (camera->TargetTexture) continue; // drawn above
        // The first full-screen camera that draws the sky decides where shadows fall.
        bool mainView = !ShadowReady && camera->ClearToSky && camera->ViewportWidth > 0.5f;
        DrawCamera(*camera, settings, lights, viewWidth, viewHeight, mainView);
    }
    glBindSampler(1, 0); // the ground pattern's filtering stays with the ground
    if (offscreen) Offscreen.BlitTo(0, width, height, Quality.SmoothUpscale);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // Hands the 3D frame to the rasteriser now: the software driver then frees its binned
    // triangles while the user interface is binned, instead of holding both at once.
    glFlush();
    // Only after the drawing: the items hold plain pointers to the GPU meshes that this may free.
    Gpu.Collect();
    DropUnusedSurfaces(world);
    FrameStats.SurfacePrograms = static_cast<int>(Surfaces.size());
    FrameStats.SurfaceProgramsDropped = Dropped;
    LastStats = FrameStats;
}

GlSceneRenderer::FrameLights GlSceneRenderer::LightsOf(const RenderQueue& queue) const {
    FrameLights lights;
    if (const Light* sun = queue.Sun()) {
        lights.Direction = glm::normalize(ToGlm(sun->GetTransform().Forward()));
        lights.Color = ToGlm(sun->LightColor) * sun->Intensity;
        lights.SunIntensity = sun->Intensity;
        // A quality without a shadow map switches shadows off whatever the light asks for, and one
        // without soft shadows lowers them to hard. DrawCamera and the shader key then work from
        // this one value.
        lights.Shadows = Quality.ShadowMapSize > 0 ? sun->Shadows : LightShadows::None;
        if (lights.Shadows == LightShadows::Soft && !Quality.SoftShadows) lights.Shadows = LightShadows::Hard;
    }
    // The local lights nearest the first camera win the slots.
    for (const Light* light : queue.LocalLights())
        AddLocal(lights, *light, false);
    lights.Local.Pad();
    return lights;
}

// A point or spot light into the frame's slots, merged with a twin beside it; a dark one keeps
// its place and shape but lights nothing.
void GlSceneRenderer::AddLocal(FrameLights& lights, const Light& light, bool dark) {
    const Transform& t = light.GetTransform();
    // The range travels in w, where NearLocalLight reads it, and is kept above zero.
    glm::vec4 position(ToGlm(t.Position()), std::max(light.Range, 0.1f));
    glm::vec3 color = dark ? glm::vec3(0) : ToGlm(light.LightColor) * light.Intensity;
    // Half the cone's angle as a cosine, so a 60 degree spot gives cos 30 = 0.866. A point light
    // gets -2, below any real cosine, as it has no cone.
    float cosine = light.Type == LightType::Spot ? std::cos(glm::radians(light.SpotAngle * 0.5f)) : -2.0f;
    glm::vec4 direction(glm::normalize(ToGlm(t.Forward())), cosine);
    lights.Local.Add(position, color, direction);
}

bool GlSceneRenderer::WithStandby(const RenderSettings& settings, const FrameLights& lights,
                                  FrameLights& standby) const {
    if (settings.StandbyLights.empty()) return false;
    // Starts from the lamps that are lit and adds the listed ones that are off, in black. The
    // slots and variants are then those the frame would need if they were switched on.
    standby = lights;
    for (const Ref<Light>& ref : settings.StandbyLights) {
        const Light* light = ref.Get();
        if (light && light->Type != LightType::Directional && !light->IsActiveAndEnabled())
            AddLocal(standby, *light, true);
    }
    standby.Local.Pad();
    // A dark lamp merged with a lit twin, or left without a slot, does not raise the count, and
    // then there is nothing to prepare.
    return standby.Local.Count > lights.Local.Count;
}

void GlSceneRenderer::AddItems(const std::vector<RenderItem>& source) {
    const Mesh* lastMesh = nullptr;
    const GpuMesh* lastGpu = nullptr;
    const std::vector<const GpuMesh*>* lastPieces = nullptr;
    for (const RenderItem& from : source) {
        const MeshRenderer& renderer = *from.Renderer;
        // Items of one mesh sit together (statics are ordered so): one look-up per run.
        if (renderer.MeshData.get() != lastMesh) {
            // Remembers the answer for the run: either a list of pieces or one whole mesh, never
            // both. A mesh that appears again later is simply looked up again.
            lastMesh = renderer.MeshData.get();
            lastPieces = PiecesFor(renderer.MeshData);
            lastGpu = lastPieces ? nullptr : &Gpu.MeshFor(renderer.MeshData);
        }
        if (lastPieces) {
            AddPieces(from, *lastPieces);
            continue;
        }
        DrawItem item;
        // Items point into Gpu, the queue and the renderers' materials without owning them, so
        // they are good for this frame only.
        item.Gpu = lastGpu;
        item.Surface = renderer.MaterialData.get();
        item.Model = from.Model;
        item.Normal = from.Normal;
        item.Centre = ToGlm(from.Centre);
        item.Radius = from.Radius;
        item.CastShadows = from.CastShadows;
        item.Layer = renderer.GetGameObject().Layer;
        Items.push_back(item);
    }
}

// Returns the mesh's pieces, or nullptr when it is to be drawn whole. Both answers are cached
// until the mesh changes or another takes its address, so the cutting is done once. An entry with
// an empty Gpu list is the cached form of "whole".
const std::vector<const GpuMesh*>* GlSceneRenderer::PiecesFor(const std::shared_ptr<Mesh>& mesh) {
    auto found = Pieces.find(mesh.get());
    if (found != Pieces.end() && found->second.Source.lock() == mesh &&
        found->second.Revision == mesh->Revision)
        return found->second.Gpu.empty() ? nullptr : &found->second.Gpu;
    MeshPieces& entry = Pieces[mesh.get()];
    entry = MeshPieces{};
    entry.Source = mesh;
    entry.Revision = mesh->Revision;
    // A mesh whose vertices already went to the GPU is drawn whole.
    if (mesh->IsFreed() || mesh->Indices.size() / 3 <= PieceTriangles ||
        mesh->Bounds().Radius * 2 <= PieceSide)
        return nullptr;
    // One upload of the whole mesh with each square's triangles together; a piece is a run of them.
    std::vector<std::vector<size_t>> squares = TrianglesBySquare(*mesh, PieceSide);
    std::vector<std::uint32_t> order;
    order.reserve(mesh->Indices.size());
    // Each t is the position of a triangle's first index in Indices, not a triangle number, hence
    // t to t + 3.
    for (const std::vector<size_t>& triangles : squares)
        for (size_t t : triangles)
            order.insert(order.end(), mesh->Indices.begin() + static_cast<long>(t),
                         mesh->Indices.begin() + static_cast<long>(t + 3));
    // The pieces' bounds first: the upload may free the vertices (FreeAfterUpload).
    entry.Pieces.resize(squares.size());
    for (size_t i = 0; i < squares.size(); ++i) {
        MeshBounds bounds = BoundsOf(*mesh, squares[i]);
        entry.Pieces[i].BoundsCentre = bounds.Centre;
        entry.Pieces[i].BoundsRadius = bounds.Radius;
    }
    // A single upload in the sorted order, owned by Gpu. The mesh must not also be requested in
    // its plain order, or which order lies on the GPU would depend on who came first.
    const GpuMesh& whole = Gpu.MeshFor(mesh, order);
    GLsizei first = 0;
    for (size_t i = 0; i < squares.size(); ++i) {
        // A copy of the handles, not of the buffers. With squares of 400 and 700 triangles the
        // first piece starts at index 0 with 1200 indices and the second at 1200 with 2100.
        GpuMesh piece = whole;
        piece.FirstIndex = first;
        piece.IndexCount = static_cast<GLsizei>(squares[i].size() * 3);
        piece.BoundsCentre = entry.Pieces[i].BoundsCentre;
        piece.BoundsRadius = entry.Pieces[i].BoundsRadius;
        entry.Pieces[i] = piece;
        first += piece.IndexCount;
    }
    // Pointers into entry.Pieces, taken once it has its final size; growing it afterwards would
    // leave them dangling.
    for (const GpuMesh& piece : entry.Pieces)
        entry.Gpu.push_back(&piece);
    return &entry.Gpu;
}

void GlSceneRenderer::AddPieces(const RenderItem& from, const std::vector<const GpuMesh*>& pieces) {
    glm::mat4 model = glm::make_mat4(from.Model);
    float scale = MaxScale(model);
    for (const GpuMesh* piece : pieces) {
        DrawItem item;
        item.Gpu = piece;
        item.Surface = from.Renderer->MaterialData.get();
        item.Model = from.Model;
        item.Normal = from.Normal;
        // Each piece has its own sphere in world space, so DrawCamera can drop the pieces out of
        // view while the rest of the mesh is drawn.
        item.Centre = glm::vec3(model * glm::vec4(ToGlm(piece->BoundsCentre), 1));
        item.Radius = piece->BoundsRadius * scale;
        item.CastShadows = from.CastShadows;
        item.Layer = from.Renderer->GetGameObject().Layer;
        Items.push_back(item);
    }
}

void GlSceneRenderer::Gather(RenderRegistry& registry) {
    Items.clear();
    // Before the meshes are looked up, so entries of dead meshes do not pile up. The handles in
    // them need no freeing, as Gpu owns the buffers.
    for (auto it = Pieces.begin(); it != Pieces.end();)
        it = it->second.Source.expired() ? Pieces.erase(it) : std::next(it);
    AddItems(Queue.StaticItems());
    AddItems(Queue.MovingItems());
    std::vector<const Terrain*> seen;
    for (const Terrain* terrain : registry.Terrains.Items()) {
        if (!terrain->IsActiveAndEnabled()) continue;
        // Null for a terrain with too few samples. It is then not marked as seen either, and an
        // older mesh of it is dropped below.
        TerrainMesh* ground = TerrainFor(*terrain);
        if (!ground) continue;
        seen.push_back(terrain);
        glm::mat4 model;
        glm::mat3 normal;
        WorldMatrices(terrain->GetTransform(), model, normal);
        // Kept in the TerrainMesh because the items of all its chunks point at these arrays, which
        // must outlive this loop.
        std::copy_n(glm::value_ptr(model), 16, ground->Model);
        std::copy_n(glm::value_ptr(normal), 9, ground->Normal);
        DrawItem item;
        item.Ground = ground;
        item.Model = ground->Model;
        item.Normal = ground->Normal;
        item.CastShadows = false; // hills shading hills costs a whole shadow-map fill for little
        item.Layer = terrain->GetGameObject().Layer;
        for (const auto& chunk : ground->Chunks) {
            item.Gpu = &Gpu.MeshFor(chunk);
            item.Centre = glm::vec3(model * glm::vec4(ToGlm(item.Gpu->BoundsCentre), 1));
            item.Radius = item.Gpu->BoundsRadius * MaxScale(model);
            Items.push_back(item);
        }
    }
    // Drops terrains that are gone, disabled or unusable. One that is enabled again later is built
    // from scratch. The key is only compared here, never followed, as its terrain may no longer
    // exist.
    for (auto it = Terrains.begin(); it != Terrains.end();)
        it =
            std::find(seen.begin(), seen.end(), it->first) == seen.end() ? Terrains.erase(it) : std::next(it);
}

// Before any view draws (a pending draw would make the driver wait for the buffer), the
// ground's chunks re-ordered nearest the main view's eye first, once it has moved to another cell.
void GlSceneRenderer::OrderGround(glm::vec3 eye) {
    for (auto& [terrain, ground] : Terrains) {
        if (!ground || terrain->Spacing <= 0) continue;
        // Into the terrain's own space, where the cells are squares of Spacing. This uses the
        // Model that Gather stored for the frame, so Gather must have run.
        glm::vec3 local = glm::inverse(glm::make_mat4(ground->Model)) * glm::vec4(eye, 1);
        // With a spacing of 2, a local x of 7 gives column 3.5 and cell 3. The whole cell decides
        // whether to order again, while NearFirst gets the exact position.
        float column = local.x / terrain->Spacing, row = local.z / terrain->Spacing;
        auto cellRow = static_cast<int>(std::floor(row)), cellColumn = static_cast<int>(std::floor(column));
        if (cellRow == ground->OrderedRow && cellColumn == ground->OrderedColumn) continue;
        ground->OrderedRow = cellRow;
        ground->OrderedColumn = cellColumn;
        for (size_t i = 0; i < ground->Chunks.size(); ++i)
            GlResources::Reorder(Gpu.MeshFor(ground->Chunks[i]), ground->Cells[i].NearFirst(column, row));
    }
}

GlSceneRenderer::TerrainMesh* GlSceneRenderer::TerrainFor(const Terrain& terrain) {
    size_t samples =
        static_cast<size_t>(std::max(terrain.Columns, 0)) * static_cast<size_t>(std::max(terrain.Rows, 0));
    // Everything below indexes Heights by row and column, so a field that is too short must stop
    // here. Extra heights are allowed and ignored.
    if (terrain.Columns < 2 || terrain.Rows < 2 || terrain.Heights.size() < samples) return nullptr;
    auto& slot = Terrains[&terrain];
    std::vector<std::pair<const Texture*, std::uint64_t>> versions;
    for (const TerrainLayer& layer : terrain.Layers)
        versions.emplace_back(layer.Diffuse.get(), layer.Diffuse ? layer.Diffuse->Revision : 0);
    // The comparison with the quality is needed because blended and tinted ground hold different
    // vertex colours: crossing detail level 2 in either direction means a rebuild.
    bool stale = !slot || slot->Owner.expired() || slot->Owner.lock() != terrain.LifeToken().lock() ||
                 slot->Revision != terrain.Revision || slot->SampleCount != samples ||
                 slot->LayerVersions != versions || slot->Blended != (Quality.TerrainDetail >= 2);
    if (stale) {
        slot = std::make_unique<TerrainMesh>();
        slot->Owner = terrain.LifeToken();
        slot->Revision = terrain.Revision;
        slot->SampleCount = samples;
        slot->Source = &terrain;
        std::shared_ptr<Mesh> ground =
            Mesh::Heightfield(terrain.Heights, terrain.Columns, terrain.Rows, terrain.Spacing);
        auto [lo, hi] = std::minmax_element(terrain.Heights.begin(),
                                            terrain.Heights.begin() + static_cast<long>(samples));
        slot->MinHeight = *lo;
        slot->MaxHeight = *hi;
        slot->LayerVersions = versions;
        slot->Blended = Quality.TerrainDetail >= 2;
        // Before the cutting, as the chunks take copies of the vertices and free their own after
        // upload. Tinting afterwards would change nothing on screen.
        if (!slot->Blended) TintByLayers(*ground, terrain, slot->MinHeight, slot->MaxHeight);
        slot->Chunks = Chunks(*ground, terrain.Columns, terrain.Rows, slot->Cells);
        // Forgets the cell last ordered for, since the new chunks are in their starting order.
        slot->OrderedRow = slot->OrderedColumn = -1;
        if (!terrain.Layers.empty() && terrain.Layers[0].Diffuse)
            slot->Detail = DetailOf(*terrain.Layers[0].Diffuse);
    }
    return slot.get();
}

void GlSceneRenderer::DrawCamera(const Camera& camera, const RenderSettings& settings,
                                 const FrameLights& lights, int width, int height, bool withShadows) {
    int x = static_cast<int>(camera.ViewportX * static_cast<float>(width));
    int y = static_cast<int>(camera.ViewportY * static_cast<float>(height));
    int w = std::max(1, static_cast<int>(camera.ViewportWidth * static_cast<float>(width)));
    int h = std::max(1, static_cast<int>(camera.ViewportHeight * static_cast<float>(height)));

    const Transform& transform = camera.GetTransform();
    glm::vec3 eye = ToGlm(transform.Position());
    // The quality's shorter draw distance is for views into the distance; a map looking straight
    // down needs its whole depth to reach the ground.
    float reach = camera.Orthographic ? 1.0f : Quality.DrawDistance;
    float farClip = std::max(camera.FarClip * reach, camera.NearClip + 1.0f);
    float fovRadians = glm::radians(std::clamp(camera.FieldOfView, 1.0f, 179.0f));
    const bool toTexture = camera.TargetTexture != nullptr;
    TargetKind = toTexture ? 2 : (OffscreenView ? 1 : 0);
    glm::mat4 projection =
        ProjectionOf(camera, static_cast<float>(w) / static_cast<float>(h), fovRadians, farClip);
    // A picture in memory starts with its top row, so a render target is drawn upside down.
    if (toTexture) projection = glm::scale(glm::mat4(1), glm::vec3(1, -1, 1)) * projection;
    glm::mat4 viewProj = projection * ViewMatrix(transform);
    Frustum frustum(viewProj);

    if (withShadows && lights.Shadows != LightShadows::None) DrawShadows(transform, lights);

    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    const bool background = camera.BackgroundColor.a > 0;
    const bool sky = camera.ClearToSky && !background && !camera.Orthographic;
    if (background || camera.ClearToSky) {
        Color fill = background ? camera.BackgroundColor : settings.FogColor;
        glClearColor(fill.r, fill.g, fill.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    std::vector<const DrawItem*> opaque, transparent;
    {
        CpuTimer timer(FrameStats.CpuSeconds);
        for (const DrawItem& item : Items) {
            if (!(camera.CullingMask & (1 << (item.Layer & 31)))) continue;
            if (!camera.Orthographic && glm::distance(item.Centre, eye) - item.Radius > farClip) continue;
            if (!frustum.Sees(item.Centre, item.Radius)) continue;
            (item.Surface && item.Surface->Transparent ? transparent : opaque).push_back(&item);
        }
    }

    View.ViewProj = viewProj;
    View.Eye = eye;
    View.Settings = &settings;
    // A map view draws without haze, through the same fogged variants as the main view at no
    // density: a variant of its own would cost the driver a compiled program for one small view.
    View.Fog = settings.Fog;
    View.FogDensity = camera.Orthographic ? 0.0f : settings.FogDensity;
    View.Map = camera.Orthographic;
    View.Lights = &lights;
    View.ShadowMode = ShadowReady ? (lights.Shadows == LightShadows::Soft ? 2 : 1) : 0;
    ++View.Stamp;
    BoundSurface = -1;
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D, ShadowReady ? ShadowTexture : 0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(toTexture ? GL_CCW : GL_CW);
    glDisable(GL_BLEND);
    DrawBatches(opaque, false, &eye);

    if (sky) DrawSky(settings, viewProj, eye, lights);

    if (!transparent.empty()) {
        std::sort(transparent.begin(), transparent.end(), [&](const DrawItem* a, const DrawItem* b) {
            return glm::distance(a->Centre, eye) > glm::distance(b->Centre, eye);
        });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawItem* item : transparent) {
            std::vector<const DrawItem*> one{item};
            DrawBatches(one, false);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    if (!camera.Orthographic) {
        ParticleView particleView{viewProj,
                                  eye,
                                  ToGlm(transform.Right()),
                                  ToGlm(transform.Up()),
                                  fovRadians / static_cast<float>(h),
                                  &settings};
        FrameStats.DrawCalls += Particles.Draw(particleView);
        if (settings.Precipitation > 0 && sky) DrawWeather(settings, viewProj, eye, WeatherTime);
    }
    glFrontFace(GL_CW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

glm::mat4 GlSceneRenderer::ProjectionOf(const Camera& camera, float aspect, float fovRadians, float farClip) {
    float nearClip = std::max(camera.NearClip, 0.01f);
    if (!camera.Orthographic) return glm::perspective(fovRadians, aspect, nearClip, farClip);
    // OrthographicSize is half the height: 50 at an aspect of 1.5 shows 100 up and down and 150
    // across.
    float up = std::max(camera.OrthographicSize, 0.01f), across = up * aspect;
    return glm::ortho(-across, across, -up, up, nearClip, farClip);
}

// The cameras that draw into render targets, before the window's, without the main view's shadows.
void GlSceneRenderer::DrawTargets(const RenderSettings& settings, const FrameLights& lights) {
    // Last frame's map belongs to another position of the camera and the casters, so these views
    // go without.
    ShadowReady = false;
    for (const Camera* camera : Queue.Cameras()) {
        if (!camera->TargetTexture) continue;
        GLuint framebuffer = TargetFramebuffer(camera->TargetTexture);
        if (!framebuffer) continue;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        DrawCamera(*camera, settings, lights, camera->TargetTexture->Width, camera->TargetTexture->Height,
                   false);
    }
    // The source's weak pointer tells that the texture is gone. The framebuffer and depth buffer
    // were made here and are deleted here, while the colour texture is left to Gpu.
    for (auto it = Targets.begin(); it != Targets.end();) {
        if (!it->second.Source.expired()) {
            ++it;
            continue;
        }
        glDeleteFramebuffers(1, &it->second.Framebuffer);
        glDeleteRenderbuffers(1, &it->second.Depth);
        it = Targets.erase(it);
    }
}

GLuint GlSceneRenderer::TargetFramebuffer(const std::shared_ptr<Texture>& texture) {
    GLuint color = Gpu.TextureFor(texture);
    if (!color) return 0;
    TargetBuffers& target = Targets[texture.get()];
    // The colour name and the size are compared along with the source: the depth buffer must match
    // the texture's size, and a new texture may sit at an old address.
    if (target.Framebuffer && target.Color == color && target.Width == texture->Width &&
        target.Height == texture->Height && target.Source.lock() == texture)
        return target.Framebuffer;
    if (!target.Framebuffer) {
        glGenFramebuffers(1, &target.Framebuffer);
        glGenRenderbuffers(1, &target.Depth);
    }
    target.Source = texture;
    target.Color = color;
    target.Width = texture->Width;
    target.Height = texture->Height;
    glBindRenderbuffer(GL_RENDERBUFFER, target.Depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.Width, target.Height);
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.Depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (complete) return target.Framebuffer;
    Log::Warning("render target '" + texture->Name + "' cannot be drawn into; its camera is skipped");
    target.Width = -1; // tried again next frame, quietly failing the same way
    return 0;
}

// The sun's shadow map for the main view, drawn again only when it would come out different
// (or, while the game is left alone, differ only along the map's edge by a few texels): a still
// scene under a drifting camera keeps one map.
void GlSceneRenderer::DrawShadows(const Transform& view, const FrameLights& lights) {
    EnsureShadowMap(Quality.ShadowMapSize, lights.Shadows == LightShadows::Soft);
    const ShadowRegion live = ShadowRegionFor(view, lights.Direction);
    std::vector<ShadowCaster> casters;
    {
        CpuTimer timer(FrameStats.CpuSeconds);
        casters = ShadowCasters();
    }
    const float slack =
        LeftAlone ? LeftAloneShadowSlack * 2 * live.Radius / static_cast<float>(live.Size) : 0;
    if (Shadows.Reusable(live, casters, slack)) {
        ShadowReady = true;
        FrameStats.ShadowMapReused = true;
    } else {
        ShadowReady = RenderShadowMap(live.ViewProj());
        if (ShadowReady)
            Shadows.Drawn(live, std::move(casters));
        else
            Shadows.Forget();
    }
    glm::mat4 toTexture =
        glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
    ShadowMatrix = toTexture * Shadows.Region().ViewProj();
}

// The square of light space the map covers: the quality's shadow distance ahead of the eye.
ShadowRegion GlSceneRenderer::ShadowRegionFor(const Transform& view, glm::vec3 lightDirection) const {
    ShadowRegion region;
    region.Radius = Quality.ShadowDistance * 0.6f;
    region.TowardLight = region.Radius * 4;
    region.AwayFromLight = region.Radius * 2;
    region.Size = ShadowSize;
    region.Smooth = ShadowSmooth;
    glm::vec3 centre = ToGlm(view.Position()) + ToGlm(view.Forward()) * (Quality.ShadowDistance * 0.4f);
    glm::vec3 up = std::fabs(lightDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    region.LightView = glm::lookAt(glm::vec3(0), lightDirection, up);
    // Snap the centre to whole texels so shadow edges do not crawl as the camera moves.
    float texel = 2 * region.Radius / static_cast<float>(ShadowSize);
    glm::vec3 lightCentre = glm::vec3(region.LightView * glm::vec4(centre, 1));
    region.Centre = {std::floor(lightCentre.x / texel) * texel, std::floor(lightCentre.y / texel) * texel};
    region.Depth = lightCentre.z;
    return region;
}

// Every shadow caster of the frame, in view of the light or not.
std::vector<ShadowCaster> GlSceneRenderer::ShadowCasters() const {
    std::vector<ShadowCaster> casters;
    for (const DrawItem& item : Items) {
        if (!item.CastShadows) continue;
        ShadowCaster caster;
        caster.Upload = item.Gpu->Upload;
        caster.FirstIndex = item.Gpu->FirstIndex;
        caster.IndexCount = item.Gpu->IndexCount;
        std::copy_n(item.Model, 16, caster.Model.begin());
        caster.Centre = item.Centre;
        caster.Radius = item.Radius;
        casters.push_back(caster);
    }
    return casters;
}

void GlSceneRenderer::EnsureShadowMap(int size, bool smooth) {
    if (ShadowTexture && ShadowSize == size && ShadowSmooth == smooth) return;
    Shadows.Forget();
    if (!ShadowTexture) {
        glGenTextures(1, &ShadowTexture);
        glGenFramebuffers(1, &ShadowFbo);
    }
    ShadowSize = size;
    ShadowSmooth = smooth;
    glBindTexture(GL_TEXTURE_2D, ShadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Linear filtering compares four texels per lookup: worth it for soft edges only, since the
    // software rasteriser pays for every one of them.
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Beyond the map's edge the border compares as lit.
    ClampToLitBorder();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    GLint drawFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, ShadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, ShadowTexture, 0);
    DrawNoColour();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
}

bool GlSceneRenderer::RenderShadowMap(const glm::mat4& lightViewProj) {
    if (!Depth.BuildOnce("shadow depth", shaders::DepthVertex, shaders::DepthFragment)) return false;
    std::vector<const DrawItem*> casters;
    {
        CpuTimer timer(FrameStats.CpuSeconds);
        // Casters are tested against the light's box, not the camera's view: something behind the
        // viewer can throw its shadow into the picture.
        Frustum lightFrustum(lightViewProj);
        for (const DrawItem& item : Items)
            if (item.CastShadows && lightFrustum.Sees(item.Centre, item.Radius)) casters.push_back(&item);
    }

    GLint drawFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, ShadowFbo);
    glViewport(0, 0, ShadowSize, ShadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both sides of a surface write depth, so thin or open meshes cast shadows whichever way they
    // face.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more so on slanted surfaces. Without it, lit
    // surfaces would be speckled with their own shadow.
    glPolygonOffset(1.5f, 2.0f);
    Depth.Use();
    // The depth program is current now, so the next surface has to bind its own.
    BoundSurface = -1;
    glUniformMatrix4fv(Depth.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    DrawBatches(casters, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    // True even without casters: the cleared map then reads as lit throughout.
    return true;
}

// Whether two items can share one instanced call. The depth pass ignores materials, so it merges
// items that the colour pass has to split.
bool GlSceneRenderer::SameBatch(const DrawItem& a, const DrawItem& b, bool depthOnly) {
    return a.Gpu == b.Gpu && (depthOnly || a.Surface == b.Surface) && a.Ground == b.Ground;
}

// Nearer batches first, and nearer instances first within each: the depth test then turns
// hidden pixels away before they are shaded, which is most of a software rasteriser's work.
// The ground goes after everything else: the road, vehicles and scenery stand on it and hide
// much of it, and its pixels are the dearest to shade.
void GlSceneRenderer::OrderFrontToBack(std::vector<const DrawItem*>& items, glm::vec3 eye) {
    // A stretch of neighbouring items that draw as one batch. The list must arrive sorted by
    // batch, as DrawBatches leaves it, or a batch would fall apart into several runs.
    struct Run {
        size_t Start, End;
        float Nearest;
        bool Ground;
    };
    std::vector<Run> runs;
    std::vector<float> distance(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        distance[i] = glm::distance(items[i]->Centre, eye);
    std::vector<size_t> order(items.size());
    for (size_t start = 0; start < items.size();) {
        size_t end = start + 1;
        while (end < items.size() && SameBatch(*items[end], *items[start], false))
            ++end;
        for (size_t i = start; i < end; ++i)
            order[i] = i;
        // Sorts positions rather than items, and only inside the run, so batches stay whole. With
        // A at distances 30 and 5 and B at 10, A becomes 5, 30 and is drawn before B, as its
        // nearest is 5.
        std::sort(order.begin() + static_cast<long>(start), order.begin() + static_cast<long>(end),
                  [&](size_t a, size_t b) { return distance[a] < distance[b]; });
        runs.push_back({start, end, distance[order[start]], items[start]->Ground != nullptr});
        start = end;
    }
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        // When just one of the two is ground, the other goes first whatever the distances.
        return a.Ground != b.Ground ? b.Ground : a.Nearest < b.Nearest;
    });
    std::vector<const DrawItem*> sorted;
    sorted.reserve(items.size());
    for (const Run& run : runs)
        for (size_t i = run.Start; i < run.End; ++i)
            sorted.push_back(items[order[i]]);
    items.swap(sorted);
}

void GlSceneRenderer::DrawBatches(std::vector<const DrawItem*>& items, bool depthOnly, const glm::vec3* eye) {
    if (items.empty()) return;
    {
        CpuTimer timer(FrameStats.CpuSeconds);
        // Same mesh with the same material draws as one instanced call; depth needs only the mesh.
        std::stable_sort(items.begin(), items.end(), [depthOnly](const DrawItem* a, const DrawItem* b) {
            // Comparing addresses only serves to bring equal ones together; the order between
            // groups means nothing.
            if (!depthOnly && a->Surface != b->Surface) return a->Surface < b->Surface;
            return a->Gpu < b->Gpu;
        });
        if (eye) OrderFrontToBack(items, *eye);
        // Filled after the sorting, so instance i belongs to items[i] and a batch's start is also
        // its first instance in the buffer.
        InstanceData.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            std::copy_n(items[i]->Model, 16, InstanceData[i].Model);
            std::copy_n(items[i]->Normal, 9, InstanceData[i].Normal);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
    // Fresh storage before the data lets the driver keep the old block for draws still under way
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(InstanceData.size() * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(InstanceData.size() * sizeof(Instance)),
                    InstanceData.data());

    size_t start = 0;
    while (start < items.size()) {
        size_t end = start + 1;
        while (end < items.size() && SameBatch(*items[end], *items[start], depthOnly))
            ++end;
        const DrawItem& first = *items[start];
        // After the upload, since it draws the same instances, and before BindSurface, since it
        // leaves another program and other uniforms behind.
        if (!depthOnly && Preparing) PrepareStandby(items, start, end);
        // One instance within reach of a lamp gives the whole batch the lit variant, as a batch
        // has a single program.
        if (!depthOnly && !BindSurface(first, NearLocalLight(items, start, end))) {
            start = end; // no program to draw it with: logged when it failed to build
            continue;
        }
        glBindVertexArray(first.Gpu->Vao);
        SetInstanceAttributes(InstanceBuffer, start);
        auto count = static_cast<GLsizei>(end - start);
        // The index offset picks out a piece's run of triangles; for a whole mesh it is 0.
        glDrawElementsInstanced(GL_TRIANGLES, first.Gpu->IndexCount, first.Gpu->IndexType,
                                IndexOffset(*first.Gpu), count);
        (depthOnly ? FrameStats.ShadowDrawCalls : FrameStats.DrawCalls)++;
        if (!depthOnly) {
            FrameStats.Instances += count;
            FrameStats.Triangles += static_cast<long>(first.Gpu->IndexCount / 3) * count;
        }
        start = end;
    }
    glBindVertexArray(0);
}

namespace {
// Bits of a surface variant's key.
constexpr int KeyLayersMask = 3, KeyTextured = 4, KeyShadowShift = 3, KeyLocal = 32, KeyUnlit = 64,
              KeyFog = 128, KeyDetail = 256, KeyLocalShift = 9;
} // namespace

GlShader* GlSceneRenderer::SurfaceProgram(int key) {
    // The slot exists from the first request on, whether the build succeeds or not. A variant that
    // failed is thus reported once and then answers nullptr without compiling again.
    auto& slot = Surfaces[key];
    if (slot) return slot->Program.IsValid() ? &slot->Program : nullptr;
    slot = std::make_unique<SurfaceVariant>();
    // Reads the key back bit by bit, so it has to follow SurfaceKey exactly. Key 2228 = 4 + 16 +
    // 32 + 128 + 2048 stands for textured, soft shadows, local lights, fog and a light count of 4.
    std::string defines = "#version 330 core\n";
    if (int layers = key & KeyLayersMask)
        defines += "#define TERRAIN_LAYERS " + std::to_string(layers) + "\n";
    if (key & KeyTextured) defines += "#define TEXTURED\n";
    if (int shadows = (key >> KeyShadowShift) & 3)
        defines += "#define SHADOWS " + std::to_string(shadows) + "\n";
    if (key & KeyLocal)
        defines += "#define LOCAL_LIGHTS " + std::to_string((key >> KeyLocalShift) & 15) + "\n";
    if (key & KeyUnlit) defines += "#define UNLIT\n";
    if (key & KeyFog) defines += "#define FOG\n";
    if (key & KeyDetail) defines += "#define TERRAIN_DETAIL\n";
    defines += shaders::SurfacePrelude;
    std::string vertex = defines + shaders::SurfaceVertex, fragment = defines + shaders::SurfaceFragment;
    if (!slot->Program.Build("surface " + std::to_string(key), vertex.c_str(), fragment.c_str()))
        return nullptr;
    // Sampler units are part of the program's own state, so setting them once after the build is
    // enough. The program has to be current for that.
    slot->Program.Use();
    glUniform1i(slot->Program.Uniform("uMainTexture"), 0);
    glUniform1i(slot->Program.Uniform("uLayer0"), 1);
    glUniform1i(slot->Program.Uniform("uLayer1"), 2);
    glUniform1i(slot->Program.Uniform("uLayer2"), 3);
    glUniform1i(slot->Program.Uniform("uShadowMap"), 4);
    BoundSurface = -1;
    return &slot->Program;
}

void GlSceneRenderer::DropUnusedSurfaces(World& world) {
    // Long enough for the scene's first views and standby lights to have drawn with theirs.
    constexpr int SettleFrames = 60;
    // Used as an identity to notice a change of scene and never followed.
    const void* scene = &world.ActiveScene();
    if (scene != SceneSeen) {
        SceneSeen = scene;
        FramesInScene = 0;
        for (auto& [key, variant] : Surfaces)
            variant->UsedInScene = false;
        return;
    }
    // Equality makes the sweep run once per scene, when the count reaches 60. A variant needed
    // again later is just built anew by SurfaceProgram.
    if (++FramesInScene != SettleFrames) return;
    for (auto it = Surfaces.begin(); it != Surfaces.end();) {
        // One that failed to build stays, so its error is not logged again.
        if (it->second->UsedInScene || !it->second->Program.IsValid()) {
            ++it;
            continue;
        }
        // PrepareStandby records variants as key * 4 + TargetKind. They are forgotten together
        // with the program, or it would never be prepared again.
        for (long kind = 0; kind < 4; ++kind)
            PreparedVariants.erase(static_cast<long>(it->first) * 4 + kind);
        it = Surfaces.erase(it);
        ++Dropped;
    }
    // BoundSurface may name a program that was just destroyed.
    BoundSurface = -1;
}

// Whether any of these items is within reach of a point or spot light: only those pay for
// lighting per pixel.
bool GlSceneRenderer::NearLocalLight(const std::vector<const DrawItem*>& items, size_t start,
                                     size_t end) const {
    const FrameLights& lights = *View.Lights;
    for (size_t i = start; i < end; ++i)
        for (int l = 0; l < lights.Local.Count; ++l) {
            // The light's range is in w. The test is whether the item's sphere touches the light's
            // sphere, so large items pass even when their centre is out of range.
            glm::vec4 light = lights.Local.Position[static_cast<size_t>(l)];
            if (glm::distance(items[i]->Centre, glm::vec3(light)) < items[i]->Radius + light.w) return true;
        }
    return false;
}

// Works out which shader an item needs from the item, the quality and the current View.
// PrepareStandby swaps View.Lights before calling it, so the light count must be read from there.
int GlSceneRenderer::SurfaceKey(const DrawItem& item, bool nearLocal) {
    int key = 0;
    if (item.Ground) {
        if (Quality.TerrainDetail >= 2) {
            // Counts layers that really have a texture, up to three. BindSurface skips the same
            // ones, so the count matches the units it fills.
            int layers = 0;
            for (const TerrainLayer& layer : item.Ground->Source->Layers)
                if (layers < 3 && Gpu.TextureFor(layer.Diffuse)) ++layers;
            key |= layers;
        } else if (Quality.TerrainDetail == 1 && item.Ground->Detail && !View.Map) {
            key |= KeyDetail;
        }
    } else {
        if (item.Surface->Unlit) key |= KeyUnlit;
        if (item.Surface->MainTexture && Gpu.TextureFor(item.Surface->MainTexture)) key |= KeyTextured;
    }
    // Unlit surfaces leave out shadows and lamps, which also keeps the number of programs down.
    if (!(key & KeyUnlit)) {
        key |= View.ShadowMode << KeyShadowShift;
        // The count is part of the variant: a loop of known length unrolls, which the software
        // rasteriser runs several times faster than one bounded by a uniform.
        // A map is a plain picture from above: no lamps on it.
        if (nearLocal && !View.Map) key |= KeyLocal | (View.Lights->Local.ShaderCount << KeyLocalShift);
    }
    if (View.Fog) key |= KeyFog;
    return key;
}

// Draws the batch once with the variant it would need if the standby lamps were lit, so the driver
// does its compiling now and not in the frame a lamp comes on. Each variant is done once per kind
// of target, and PrepareBudget limits how many a frame takes on.
void GlSceneRenderer::PrepareStandby(const std::vector<const DrawItem*>& items, size_t start, size_t end) {
    if (PrepareBudget <= 0) return;
    const FrameLights* own = View.Lights;
    // SurfaceKey, NearLocalLight and UseSurface all read the lights through View, so swapping the
    // pointer is enough. It has to be put back on each way out.
    View.Lights = Standby.get();
    const DrawItem& first = *items[start];
    int key = SurfaceKey(first, true);
    long variant = static_cast<long>(key) * 4 + TargetKind;
    // The cheap look-up comes first and BindSurface last, since that one may compile.
    if (PreparedVariants.count(variant) || !NearLocalLight(items, start, end) || !(key & KeyLocal) ||
        !BindSurface(first, true)) {
        View.Lights = own;
        return;
    }
    PreparedVariants.insert(variant);
    --PrepareBudget;
    ++FrameStats.PreparedShaders;
    // Opaque: the batch's own draw at the same depth covers this one. See-through: no alpha.
    if (first.Surface && first.Surface->Transparent)
        if (GlShader* program = SurfaceProgram(key)) {
            const Color& c = first.Surface->BaseColor;
            glUniform4f(program->Uniform("uBaseColor"), c.r, c.g, c.b, 0);
        }
    // Goes to the picture's real framebuffer with the batch's own geometry and state, so what the
    // driver prepares fits the later draws.
    glBindVertexArray(first.Gpu->Vao);
    SetInstanceAttributes(InstanceBuffer, start);
    glDrawElementsInstanced(GL_TRIANGLES, first.Gpu->IndexCount, first.Gpu->IndexType,
                            IndexOffset(*first.Gpu), static_cast<GLsizei>(end - start));
    View.Lights = own;
    BoundSurface = -1; // the batch's own variant binds again
}

// Makes the item's program current and returns it, or nullptr when even the plainest variant does
// not build. What is fixed for the view is sent here; BindSurface adds what changes from item to
// item.
GlShader* GlSceneRenderer::UseSurface(const DrawItem& item, bool nearLocal) {
    int key = SurfaceKey(item, nearLocal);
    GlShader* program = SurfaceProgram(key);
    if (!program) {
        key = 0; // the plainest variant stands in
        program = SurfaceProgram(key);
    }
    if (!program) return nullptr;
    SurfaceVariant& variant = *Surfaces[key];
    variant.UsedInScene = true;
    if (BoundSurface != key) {
        program->Use();
        BoundSurface = key;
    }
    // A program keeps its uniforms while others are in use, so once per view is enough for each
    // variant.
    if (variant.Stamp == View.Stamp) return program;
    variant.Stamp = View.Stamp;
    GlShader& p = *program;
    const RenderSettings& settings = *View.Settings;
    const FrameLights& lights = *View.Lights;
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(View.ViewProj));
    glUniformMatrix4fv(p.Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(ShadowMatrix));
    glUniform3fv(p.Uniform("uLightDirection"), 1, glm::value_ptr(lights.Direction));
    glUniform3fv(p.Uniform("uLightColor"), 1, glm::value_ptr(lights.Color));
    glm::vec3 ambient = ToGlm(settings.Ambient);
    glUniform3fv(p.Uniform("uAmbient"), 1, glm::value_ptr(ambient));
    // Half the sky's top colour on a base of 0.6: a channel of 0.4 gives 0.8. Without a skybox the
    // tint is neutral.
    glm::vec3 skyTint = settings.Skybox ? ToGlm(settings.Skybox->Top) * 0.5f + glm::vec3(0.6f) : glm::vec3(1);
    glUniform3fv(p.Uniform("uSkyTint"), 1, glm::value_ptr(skyTint));
    glUniform3f(p.Uniform("uGroundTint"), 0.62f, 0.6f, 0.55f);
    glUniform1f(p.Uniform("uShadowTexel"), ShadowSize > 0 ? 1.0f / static_cast<float>(ShadowSize) : 0.0f);
    glUniform3fv(p.Uniform("uCameraPosition"), 1, glm::value_ptr(View.Eye));
    glUniform3f(p.Uniform("uFogColor"), settings.FogColor.r, settings.FogColor.g, settings.FogColor.b);
    glUniform1f(p.Uniform("uFogDensity"), View.FogDensity);
    // Eight entries are sent whatever the count, so the arrays must hold at least eight.
    glUniform4fv(p.Uniform("uLocalPosition"), 8, glm::value_ptr(lights.Local.Position[0]));
    glUniform4fv(p.Uniform("uLocalColor"), 8, glm::value_ptr(lights.Local.Color[0]));
    glUniform4fv(p.Uniform("uLocalDirection"), 8, glm::value_ptr(lights.Local.Direction[0]));
    return program;
}

// Sets what belongs to the item itself: textures, tiling and colours. False means there is no
// program, and the caller must skip the draw.
bool GlSceneRenderer::BindSurface(const DrawItem& item, bool nearLocal) {
    GlShader* program = UseSurface(item, nearLocal);
    if (!program) return false;
    GlShader& p = *program;
    if (item.Ground && Quality.TerrainDetail < 2) {
        glActiveTexture(GL_TEXTURE1);
        // Bound in map views too, where the plain variant leaves it unread.
        glBindTexture(GL_TEXTURE_2D, Gpu.TextureFor(item.Ground->Detail));
        // The sampler stays on unit 1 after this draw. Ordinary surfaces read their texture from
        // unit 0 and do not notice; blended ground and the end of Render take it off.
        glBindSampler(1, DetailSampler);
        const auto& layers = item.Ground->Source->Layers;
        // The floor keeps a tile size of zero from reaching the shader.
        float tile = layers.empty() ? 8.0f : std::max(layers[0].TileSize, 0.01f);
        glUniform3f(p.Uniform("uLayerTile"), tile, tile, tile);
        glUniform4f(p.Uniform("uBaseColor"), 1, 1, 1, 1);
        glUniform3f(p.Uniform("uEmission"), 0, 0, 0);
        return true;
    }
    if (item.Ground) {
        const Terrain& terrain = *item.Ground->Source;
        glBindSampler(1, 0); // every layer with its own texture's filtering
        int layers = 0;
        glm::vec3 tiles(8);
        for (const TerrainLayer& layer : terrain.Layers) {
            if (layers == 3) break;
            GLuint id = Gpu.TextureFor(layer.Diffuse);
            // Layers without a usable texture are passed over and the next one takes their unit,
            // so the units fill without gaps from 1.
            if (!id) continue;
            glActiveTexture(GL_TEXTURE1 + static_cast<GLenum>(layers));
            glBindTexture(GL_TEXTURE_2D, id);
            tiles[layers] = std::max(layer.TileSize, 0.01f);
            ++layers;
        }
        glUniform3fv(p.Uniform("uLayerTile"), 1, glm::value_ptr(tiles));
        glUniform2f(p.Uniform("uHeightRange"), item.Ground->MinHeight, item.Ground->MaxHeight);
        // A terrain without layers shows as plain grass.
        glUniform4f(p.Uniform("uBaseColor"), layers ? 1.0f : 0.42f, layers ? 1.0f : 0.62f,
                    layers ? 1.0f : 0.3f, 1);
        glUniform3f(p.Uniform("uEmission"), 0, 0, 0);
        return true;
    }
    const Material& m = *item.Surface;
    glUniform4f(p.Uniform("uBaseColor"), m.BaseColor.r, m.BaseColor.g, m.BaseColor.b, m.BaseColor.a);
    // The alpha of Emission acts as its strength: a red of 0.8 at an alpha of 0.5 glows with 0.4.
    glUniform3f(p.Uniform("uEmission"), m.Emission.r * m.Emission.a, m.Emission.g * m.Emission.a,
                m.Emission.b * m.Emission.a);
    glUniform1f(p.Uniform("uTextureScale"), m.TextureScale);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, Gpu.TextureFor(m.MainTexture));
    return true;
}

void GlSceneRenderer::DrawSky(const RenderSettings& settings, const glm::mat4& viewProj, glm::vec3 eye,
                              const FrameLights& lights) {
    if (!settings.Skybox) return;
    if (!Sky.BuildOnce("sky", shaders::SkyVertex, shaders::SkyFragment)) return;
    const SkyboxMaterial& sky = *settings.Skybox;
    Sky.Use();
    // Covers DrawStars too, which uses another program but is called only from here.
    BoundSurface = -1;
    glUniformMatrix4fv(Sky.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(Sky.Uniform("uCameraPosition"), 1, glm::value_ptr(eye));
    glUniform3f(Sky.Uniform("uTop"), sky.Top.r, sky.Top.g, sky.Top.b);
    glUniform3f(Sky.Uniform("uHorizon"), sky.Horizon.r, sky.Horizon.g, sky.Horizon.b);
    glUniform3f(Sky.Uniform("uBottom"), sky.Bottom.r, sky.Bottom.g, sky.Bottom.b);
    glUniform3fv(Sky.Uniform("uSunDirection"), 1, glm::value_ptr(lights.Direction));
    // Capped so a very strong sun does not overexpose the sky, while surfaces still get its full
    // colour.
    glm::vec3 sun = glm::min(lights.Color, glm::vec3(1.2f));
    glUniform3fv(Sky.Uniform("uSunColor"), 1, glm::value_ptr(sun));
    glUniform1i(Sky.Uniform("uFog"), settings.Fog ? 1 : 0);
    glUniform3f(Sky.Uniform("uFogColor"), settings.FogColor.r, settings.FogColor.g, settings.FogColor.b);
    // Lets the sky dim or brighten with the sun. A response of 0.5 at an intensity of 0.4 gives
    // 0.7; an intensity of 1 leaves the sky as it is, and the result never falls below 0.
    glUniform1f(Sky.Uniform("uSkyScale"), std::max(0.0f, 1 + sky.SunResponse * (lights.SunIntensity - 1)));
    // The sky must not write depth, or transparent items and particles farther off than the dome
    // would vanish. Culling is off because the dome is seen from inside.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const GpuMesh& dome = Gpu.MeshFor(settings.Fog ? FoggedSkyDome : SkyDome);
    glBindVertexArray(dome.Vao);
    glDrawElements(GL_TRIANGLES, dome.IndexCount, dome.IndexType, nullptr);
    glBindVertexArray(0);
    ++FrameStats.DrawCalls;
    // Drawn while depth writes are still off, so the stars do not write depth either.
    if (sky.Stars > 0) DrawStars(sky.Stars, viewProj, eye);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void GlSceneRenderer::DrawStars(float brightness, const glm::mat4& viewProj, glm::vec3 eye) {
    if (!Stars.BuildOnce("stars", shaders::StarsVertex, shaders::StarsFragment)) return;
    Stars.Use();
    glUniformMatrix4fv(Stars.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(Stars.Uniform("uCameraPosition"), 1, glm::value_ptr(eye));
    glUniform1f(Stars.Uniform("uBrightness"), brightness);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    SetProgramPointSize(true);
    glBindVertexArray(StarsVao);
    glDrawArrays(GL_POINTS, 0, StarCount);
    glBindVertexArray(0);
    SetProgramPointSize(false);
    glDisable(GL_BLEND);
    ++FrameStats.DrawCalls;
}

void GlSceneRenderer::DrawWeather(const RenderSettings& settings, const glm::mat4& viewProj, glm::vec3 eye,
                                  float time) {
    if (!Weather.BuildOnce("weather", shaders::WeatherVertex, shaders::WeatherFragment)) return;
    bool rain = settings.Precipitation == 1;
    Weather.Use();
    BoundSurface = -1;
    glUniformMatrix4fv(Weather.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(Weather.Uniform("uCameraPosition"), 1, glm::value_ptr(eye));
    glUniform1f(Weather.Uniform("uTime"), time);
    glUniform1f(Weather.Uniform("uFallSpeed"), rain ? 14.0f : 1.6f);
    glUniform1f(Weather.Uniform("uStreak"), rain ? 0.7f : 0.0f);
    glUniform1f(Weather.Uniform("uBox"), rain ? 24.0f : 30.0f);
    if (rain)
        glUniform3f(Weather.Uniform("uColor"), 0.75f, 0.8f, 0.9f);
    else
        glUniform3f(Weather.Uniform("uColor"), 1.0f, 1.0f, 1.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    SetProgramPointSize(true);
    glBindVertexArray(WeatherVao);
    int count = std::min(Quality.WeatherParticles, MaxWeatherParticles);
    if (rain)
        glDrawArraysInstanced(GL_LINES, 0, 2, count);
    else
        glDrawArraysInstanced(GL_POINTS, 0, 1, count);
    glBindVertexArray(0);
    SetProgramPointSize(false);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++FrameStats.DrawCalls;
}

} // namespace engine::gl
