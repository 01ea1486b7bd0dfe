#pragma once
// Cargo loads as meshes: each fills a box of the given size (x across the bed, y up, z along it)
// standing on y = 0 and centred on x and z, in its own colours. The seed varies the pieces'
// shades, so two loads of one kind need not look the same.

#include "platform/geometry/Mesh.h"

#include <memory>

namespace engine {

class CargoRecipes {
public:
    static std::shared_ptr<Mesh> Crates(Vector3 size, unsigned seed);   // wooden crates in a stack
    static std::shared_ptr<Mesh> Barrels(Vector3 size, unsigned seed);  // steel drums on a pallet
    static std::shared_ptr<Mesh> Machines(Vector3 size, unsigned seed); // generators on skids
    static std::shared_ptr<Mesh> Logs(Vector3 size, unsigned seed);     // a strapped pile of logs
    static std::shared_ptr<Mesh> Pipes(Vector3 size, unsigned seed);    // hollow pipes on spacers
    static std::shared_ptr<Mesh> Steel(Vector3 size, unsigned seed);    // layers of I-beams
    static std::shared_ptr<Mesh> Boxes(Vector3 size, unsigned seed);    // taped cartons on pallets
    static std::shared_ptr<Mesh> Tanks(Vector3 size, unsigned seed);    // caged liquid totes
    static std::shared_ptr<Mesh> Engines(Vector3 size, unsigned seed);  // engine blocks on pallets
};

} // namespace engine
