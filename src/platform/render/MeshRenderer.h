#pragma once
// Draws a mesh with a material at its object's transform while active and enabled.

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : MeshData(std::move(mesh)), MaterialData(std::move(material)) {}

    std::shared_ptr<Mesh> MeshData;
    std::shared_ptr<Material> MaterialData; // shared: changing its main texture changes every user
    bool CastShadows = true;
};

} // namespace engine
