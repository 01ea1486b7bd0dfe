#pragma once
// Draws a mesh with a material at its object's transform while active and enabled. A Static
// renderer is scenery that stays where it is: the renderer reads its transform once, when it is
// enabled, and draws it with the other static renderers of the same mesh and material. Content
// that may never be shown (a look's tree set, a cargo load not chosen) can name how its mesh is
// made instead, and it is made when the renderer is first enabled.

#include "platform/engine/Component.h"
#include "platform/geometry/Mesh.h"
#include "platform/render/Material.h"

#include <functional>
#include <memory>

namespace engine {

// How a renderer's mesh is made when the renderer is first enabled.
struct MeshMaker {
    std::function<std::shared_ptr<Mesh>()> Make;
};

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : MeshData(std::move(mesh)), MaterialData(std::move(material)) {}
    // A mesh made only once the renderer is shown: content that may never be.
    MeshRenderer(MeshMaker maker, std::shared_ptr<Material> material)
        : MaterialData(std::move(material)), MeshSource(std::move(maker.Make)) {}

    std::shared_ptr<Mesh> MeshData;
    std::shared_ptr<Material> MaterialData; // shared: changing its main texture changes every user
    // Called once, when the renderer is first enabled without MeshData, to make it; then dropped.
    // Given to the constructor, it is there before the renderer is first enabled.
    std::function<std::shared_ptr<Mesh>()> MeshSource;
    bool CastShadows = true;
    // Read when the renderer is enabled: while it stays enabled, its object, its parents and its
    // mesh's shape do not move or change (its material and texture may). Disable and enable it
    // to move it.
    bool Static = false;

protected:
    // Join and leave the world's RenderRegistry; a subclass that overrides them calls these.
    void OnEnable() override;
    void OnDisable() override;

private:
    bool JoinedStatic = false; // the list it joined, whatever Static says now
};

} // namespace engine
