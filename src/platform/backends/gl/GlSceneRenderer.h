#pragma once
// The forward renderer of the 3D world: every active camera in order of depth, the meshes and
// terrains it sees (same mesh and material drawn as one instanced call), read from the world's
// RenderRegistry through a RenderQueue, the main directional
// light with a shadow map, up to eight point and spot lights, sky, fog and falling weather. The
// quality level of RenderSettings picks the shadow size, smoothing, render scale and distance.

#include "platform/backends/gl/GlParticleBatch.h"
#include "platform/backends/gl/GlRenderTarget.h"
#include "platform/backends/gl/GlResources.h"
#include "platform/backends/gl/GlShader.h"
#include "platform/backends/gl/LocalLights.h"
#include "platform/backends/gl/QualityProfile.h"
#include "platform/backends/gl/ShadowMapCache.h"
#include "platform/render/RenderQueue.h"

#include <glm/glm.hpp>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
class World;
class Camera;
class Light;
class RenderRegistry;
class Terrain;
class Transform;
struct Material;
struct RenderSettings;
class Texture;
} // namespace engine

namespace engine::gl {

struct RenderStats {
    int Cameras = 0;
    int DrawCalls = 0; // main passes
    int ShadowDrawCalls = 0;
    bool ShadowMapReused = false; // the main view's shadows came from the map of an earlier frame
    int Instances = 0;
    long Triangles = 0;
    // Seconds of the frame spent on the processor's own work, apart from GL calls: gathering,
    // culling, ordering and packing the instances.
    double CpuSeconds = 0;
    // Surface shaders drawn ahead for the settings' standby lights this frame.
    int PreparedShaders = 0;
    // Surface programs the renderer holds after the frame (each is the driver's compiled code),
    // and those it has let go since it was made, unused by a newly loaded scene.
    int SurfacePrograms = 0;
    int SurfaceProgramsDropped = 0;
};

class GlSceneRenderer {
public:
    GlSceneRenderer();
    ~GlSceneRenderer();

    // Makes the renderer's buffers. Shader programs are compiled when first drawn with, so a
    // first frame pays only for what it shows; one that does not compile is logged and its
    // draws are left out. False when the buffers cannot be made.
    bool Initialise();
    // Draws the world into the default framebuffer of this size in pixels.
    void Render(World& world, int width, int height);
    const RenderStats& Stats() const { return LastStats; }
    // While the game is left alone (nobody has touched anything for a while), the main view may
    // keep a shadow map drawn for a camera up to LeftAloneShadowSlack texels away: shadows agree
    // but where a caster reaches over the map's edge, which then stands still for a few frames
    // rather than creeping with the camera. Off: a map is kept only while it comes out the same.
    void SetLeftAlone(bool leftAlone) { LeftAlone = leftAlone; }
    static constexpr float LeftAloneShadowSlack = 4;
    GlResources& Resources() { return Gpu; }

private:
    struct TerrainMesh;
    struct DrawItem {
        const GpuMesh* Gpu = nullptr;
        const Material* Surface = nullptr; // nullptr for terrain
        const TerrainMesh* Ground = nullptr;
        const float* Model = nullptr;  // 16 floats, column-major; owned by the queue or the terrain
        const float* Normal = nullptr; // 9 floats
        glm::vec3 Centre{0};
        float Radius = 0;
        bool CastShadows = true;
        int Layer = 0; // of its object, tested against each camera's culling mask
    };
    // A render target's framebuffer: its texture for colour and a depth buffer of the same size.
    struct TargetBuffers {
        std::weak_ptr<const Texture> Source;
        GLuint Framebuffer = 0, Depth = 0, Color = 0;
        int Width = 0, Height = 0;
    };
    // A mesh's pieces: runs of its triangles, in the one GPU copy of it.
    struct MeshPieces {
        std::weak_ptr<const Mesh> Source;
        std::uint64_t Revision = 0;
        std::vector<GpuMesh> Pieces;
        std::vector<const GpuMesh*> Gpu; // the pieces; empty: the mesh is drawn whole
    };
    struct Instance {
        float Model[16];
        float Normal[9];
    };
    struct FrameLights;
    // What the surface shaders of one camera's view share.
    struct ViewUniforms {
        glm::mat4 ViewProj{1};
        glm::vec3 Eye{0};
        const RenderSettings* Settings = nullptr;
        bool Fog = false;     // the settings' fog
        float FogDensity = 0; // per metre; none in map views
        bool Map = false;     // an orthographic view from above: the ground in its plain colours
        const FrameLights* Lights = nullptr;
        int ShadowMode = 0; // 0 none, 1 hard, 2 soft
        long Stamp = 0;     // changes with every view, so each variant uploads them once
    };
    struct SurfaceVariant {
        GlShader Program;
        long Stamp = -1;
        bool UsedInScene = true; // drawn with since the world's scene was last loaded
    };

    // This frame's draw items: the queue's renderers and the terrains' chunks.
    void Gather(RenderRegistry& registry);
    void AddItems(const std::vector<RenderItem>& source);
    // A mesh larger than a few tens of metres (a level's trees, road or guard rails in one) is
    // drawn in pieces, squares of the ground, so the parts out of view or beyond the draw distance
    // are skipped like the terrain's chunks; nullptr for a mesh drawn whole.
    const std::vector<const GpuMesh*>* PiecesFor(const std::shared_ptr<Mesh>& mesh);
    void AddPieces(const RenderItem& from, const std::vector<const GpuMesh*>& pieces);
    FrameLights LightsOf(const RenderQueue& queue) const;
    static void AddLocal(FrameLights& lights, const Light& light, bool dark);
    // The frame's lights with the settings' standby lights added, unlit; false when those add no
    // light the frame does not have already.
    bool WithStandby(const RenderSettings& settings, const FrameLights& lights, FrameLights& standby) const;
    TerrainMesh* TerrainFor(const Terrain& terrain);
    void OrderGround(glm::vec3 eye);
    void DrawCamera(const Camera& camera, const RenderSettings& settings, const FrameLights& lights,
                    int width, int height, bool withShadows);
    static glm::mat4 ProjectionOf(const Camera& camera, float aspect, float fovRadians, float farClip);
    void DrawTargets(const RenderSettings& settings, const FrameLights& lights);
    // The framebuffer drawing into this render target; 0 when the driver refuses it.
    GLuint TargetFramebuffer(const std::shared_ptr<Texture>& texture);
    void DrawShadows(const Transform& view, const FrameLights& lights);
    ShadowRegion ShadowRegionFor(const Transform& view, glm::vec3 lightDirection) const;
    std::vector<ShadowCaster> ShadowCasters() const;
    // Draws the shadow casters' depth; false when the depth program cannot be built.
    bool RenderShadowMap(const glm::mat4& lightViewProj);
    static bool SameBatch(const DrawItem& a, const DrawItem& b, bool depthOnly);
    static void OrderFrontToBack(std::vector<const DrawItem*>& items, glm::vec3 eye);
    // Draws items of one mesh and material as one instanced call each; with an eye, nearest
    // first.
    void DrawBatches(std::vector<const DrawItem*>& items, bool depthOnly, const glm::vec3* eye = nullptr);
    void DrawSky(const RenderSettings& settings, const glm::mat4& viewProj, glm::vec3 eye,
                 const FrameLights& lights);
    void DrawStars(float brightness, const glm::mat4& viewProj, glm::vec3 eye);
    void DrawWeather(const RenderSettings& settings, const glm::mat4& viewProj, glm::vec3 eye, float time);
    bool NearLocalLight(const std::vector<const DrawItem*>& items, size_t start, size_t end) const;
    // Binds the program, textures and material of an item; false when no program builds.
    bool BindSurface(const DrawItem& item, bool nearLocal);
    // The surface program for this item's features, bound, with the view's uniforms set; the
    // plainest variant when its own does not build, nullptr when none does.
    GlShader* UseSurface(const DrawItem& item, bool nearLocal);
    // The surface variant an item needs in the current view.
    int SurfaceKey(const DrawItem& item, bool nearLocal);
    // Draws a batch once more with the variant it will need when the standby lights come on,
    // lit by them at no strength, so that variant compiles now; the batch's own draw covers it.
    void PrepareStandby(const std::vector<const DrawItem*>& items, size_t start, size_t end);
    GlShader* SurfaceProgram(int key);
    // Once a newly loaded scene has drawn for a while, frees the surface programs it has not
    // drawn with (the last scene's): each holds the driver's compiled code.
    void DropUnusedSurfaces(World& world);
    // Sizes the shadow map; smooth filters each lookup over four texels.
    void EnsureShadowMap(int size, bool smooth);

    GlResources Gpu;
    GlParticleBatch Particles;
    GlShader Depth, Sky, Stars, Weather;
    std::unordered_map<int, std::unique_ptr<SurfaceVariant>> Surfaces;
    const void* SceneSeen = nullptr;
    int FramesInScene = 0, Dropped = 0;
    ViewUniforms View;
    int BoundSurface = -1;
    // The standby lights of this frame (see RenderSettings) and the variants drawn for them,
    // per kind of target (window, offscreen view, render target), which compile separately.
    std::unique_ptr<FrameLights> Standby;
    bool Preparing = false;
    std::unordered_set<long> PreparedVariants;
    int PrepareBudget = 0;
    int TargetKind = 0;
    bool OffscreenView = false;
    std::shared_ptr<Mesh> SkyDome, FoggedSkyDome; // whole; cut off under the horizon for fog
    GLuint InstanceBuffer = 0, EmptyVao = 0, WeatherVao = 0, WeatherBuffer = 0, StarsVao = 0, StarsBuffer = 0;
    static constexpr int StarCount = 500;
    GLuint ShadowFbo = 0, ShadowTexture = 0;
    GLuint DetailSampler = 0; // the ground pattern's filtering (see Initialise)
    int ShadowSize = 0;
    bool ShadowSmooth = false;
    GlRenderTarget Offscreen;
    std::unordered_map<const Texture*, TargetBuffers> Targets;
    QualityProfile Quality;
    RenderQueue Queue;
    std::vector<DrawItem> Items;
    std::vector<Instance> InstanceData;
    std::unordered_map<const Terrain*, std::unique_ptr<TerrainMesh>> Terrains;
    std::unordered_map<const Mesh*, MeshPieces> Pieces;
    glm::mat4 ShadowMatrix{1};
    ShadowMapCache Shadows;
    bool LeftAlone = false;
    bool ShadowReady = false;
    float WeatherTime = 0;
    RenderStats FrameStats, LastStats;
};

} // namespace engine::gl
