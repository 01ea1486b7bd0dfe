#pragma once
// The game's props by name, generated from recipes instead of stored as files: cargo loads,
// trees, rocks, signs and gate parts. A recipe fills a box of the given size in metres (x
// across, y up, z front to back) standing on y = 0 and centred on x and z; the mesh carries its
// own colours as vertex tints, so a white material draws it and static copies merge into one
// mesh. The same name, size and seed always give the same mesh.

#include "platform/geometry/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class MeshRecipes {
public:
    // A new mesh of its own, in storage of its exact size; nullptr, with a warning, for a name
    // that is not one of Names().
    static std::shared_ptr<Mesh> Make(const std::string& name, Vector3 size, unsigned seed = 1);
    // The one mesh of this name, size and seed while any user holds it, so every object drawing it
    // shares one copy on the GPU and draws with the others in one call; made on first use. Users
    // must not edit it: Make gives a mesh to change or merge into another.
    static std::shared_ptr<Mesh> Shared(const std::string& name, Vector3 size, unsigned seed = 1);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
};

} // namespace engine
