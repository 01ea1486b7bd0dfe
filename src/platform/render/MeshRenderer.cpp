/*
 * Makes a deferred mesh on first enabling and enters the renderer in one of its world's two
 * registry lists, remembering which, so that OnDisable removes it from that same list.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderRegistry.h"

namespace engine {

void MeshRenderer::OnEnable() {
    if (!MeshData && MeshSource) {
        MeshData = MeshSource();
        // Frees whatever the function captured; it is not tried again, even if it returned null.
        MeshSource = nullptr;
    }
    RenderRegistry& registry = RenderRegistry::Of(GetWorld());
    JoinedStatic = Static;
    (JoinedStatic ? registry.StaticMeshes : registry.Meshes).Add(*this);
}

void MeshRenderer::OnDisable() {
    RenderRegistry& registry = RenderRegistry::Of(GetWorld());
    (JoinedStatic ? registry.StaticMeshes : registry.Meshes).Remove(*this);
}

} // namespace engine
