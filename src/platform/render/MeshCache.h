#pragma once
// Meshes shared by what they are: the same shape at the same size, asked for twice, is one mesh,
// one copy on the GPU and one instanced draw. A mesh stays in the cache only while a user holds
// it. Users must not edit a shared mesh.

#include "platform/geometry/Mesh.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class MeshCache {
public:
    // What a mesh is: a kind (a recipe's or a shape's name), its size and a number that varies
    // it (a seed, a count of segments).
    struct Key {
        std::string Kind;
        Vector3 Size;
        unsigned Variant = 0;
    };
    // The mesh held for this key, or the one make gives (kept only when not nullptr).
    static std::shared_ptr<Mesh> Get(const Key& key, const std::function<std::shared_ptr<Mesh>()>& make);
};

} // namespace engine
