#pragma once
// Scenery as meshes: trees of three kinds (and their snowy forms), rocks, signs, gate parts and
// roadside rails. A recipe fills a box of the given size (x across, y up, z front to back)
// standing on y = 0 and centred on x and z, in its own colours; signs face +z (seen from there,
// the reader's right is -x). The seed varies what a kind lets vary (shades, facets, the lean of
// a crown).

#include "platform/geometry/Mesh.h"

#include <memory>
#include <vector>

namespace engine {

class SceneryRecipes {
public:
    static std::shared_ptr<Mesh> PineTree(Vector3 size, unsigned seed, bool snowy);      // stacked cones
    static std::shared_ptr<Mesh> BroadleafTree(Vector3 size, unsigned seed, bool snowy); // a round crown
    static std::shared_ptr<Mesh> BirchTree(Vector3 size, unsigned seed);                 // white and slim
    static std::shared_ptr<Mesh> Rock(Vector3 size, unsigned seed);                      // grey, faceted
    static std::shared_ptr<Mesh> Hill(Vector3 size, unsigned seed);                      // grassy, faceted
    static std::shared_ptr<Mesh> Fence(Vector3 size); // a wooden fence along x: posts and two rails
    // A yellow board on a post with black chevrons pointing left or right, as seen from its front.
    static std::shared_ptr<Mesh> TurnSign(Vector3 size, bool right);
    static std::shared_ptr<Mesh> ParkingSign(Vector3 size); // a blue board with a white P
    static std::shared_ptr<Mesh> GatePost(Vector3 size);    // a post banded red and white, a lamp on top
    static std::shared_ptr<Mesh> GateBarrier(Vector3 size); // a bar striped red and white along x
    static std::shared_ptr<Mesh> GateHouse(Vector3 size);   // the guard's hut beside a gate
    // A guard rail on posts through the points (the ground under each post), height above them.
    static std::shared_ptr<Mesh> GuardRail(const std::vector<Vector3>& points, float height);
};

} // namespace engine
