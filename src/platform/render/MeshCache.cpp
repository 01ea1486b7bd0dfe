/*
 * Shares meshes through a static map of weak pointers, which finds a live mesh without keeping it
 * alive. Sizes must match exactly to share.
 */
#include "platform/render/MeshCache.h"

#include <map>
#include <tuple>

namespace engine {

std::shared_ptr<Mesh> MeshCache::Get(const Key& key, const std::function<std::shared_ptr<Mesh>()>& make) {
    using Index = std::tuple<std::string, float, float, float, unsigned>;
    static std::map<Index, std::weak_ptr<Mesh>> held;
    const Index index{key.Kind, key.Size.x, key.Size.y, key.Size.z, key.Variant};
    if (auto found = held.find(index); found != held.end())
        if (std::shared_ptr<Mesh> mesh = found->second.lock()) return mesh;
    // Dropping dead entries on each miss keeps the map from growing with every key ever requested.
    std::erase_if(held, [](const auto& entry) { return entry.second.expired(); });
    std::shared_ptr<Mesh> mesh = make();
    if (mesh) held[index] = mesh;
    return mesh;
}

} // namespace engine
