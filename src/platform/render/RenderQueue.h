#pragma once
// The part of drawing a frame that needs no GPU: reads the world's RenderRegistry and lists the
// active cameras in order, the main light, the local lights and every mesh renderer with its world
// matrix and bounds. Static renderers are read again only when one joins or leaves; the others
// every frame. A renderer backend culls and draws from these lists.

#include "platform/engine/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class RenderRegistry;

// One mesh renderer as this frame draws it.
struct RenderItem {
    const MeshRenderer* Renderer = nullptr;
    float Model[16] = {}; // column-major world matrix: position, rotation, per-axis scale
    float Normal[9] = {}; // column-major: the rotation divided by the scale, for normals
    Vector3 Centre;       // world-space sphere around the mesh
    float Radius = 0;     // metres
    bool CastShadows = true;
};

class RenderQueue {
public:
    // Reads the registry for this frame; the lists below hold until the next call.
    void Gather(RenderRegistry& registry);

    // Active cameras, lowest Depth first (drawn first).
    const std::vector<const Camera*>& Cameras() const { return CameraList; }
    // The brightest directional light with an intensity above 0, or nullptr.
    const Light* Sun() const { return SunLight; }
    // Point and spot lights with an intensity above 0, nearest the first window camera first.
    const std::vector<const Light*>& LocalLights() const { return Locals; }
    // Static renderers, ordered by material and then mesh, so instances of one batch sit together.
    const std::vector<RenderItem>& StaticItems() const { return Statics; }
    // Every other renderer with a mesh and a material.
    const std::vector<RenderItem>& MovingItems() const { return Moving; }
    // How many times the static renderers were read; for tests and benchmarks.
    int StaticRebuilds() const { return Rebuilds; }

private:
    void GatherLights(RenderRegistry& registry);
    void GatherStatics(RenderRegistry& registry);

    std::vector<const Camera*> CameraList;
    const Light* SunLight = nullptr;
    std::vector<const Light*> Locals;
    std::vector<RenderItem> Statics, Moving;
    std::uint64_t StaticRevision = ~std::uint64_t{0};
    const RenderRegistry* StaticSource = nullptr;
    int Rebuilds = 0;
};

} // namespace engine
