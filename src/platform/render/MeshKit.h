#pragma once
// Appends simple tinted shapes to a mesh, placed and turned in the mesh's space: the building
// blocks of the mesh recipes. Everything it adds is one mesh, so it draws in one call.

#include "platform/geometry/Mesh.h"

namespace engine {

class MeshKit {
public:
    explicit MeshKit(Mesh& target) : Target(target) {}

    // A box of the given full size centred on at.
    MeshKit& Box(Vector3 at, Vector3 size, Color tint, Quaternion turn = {});
    // A box from a to b (its length along the line), width across and height up.
    MeshKit& Beam(Vector3 a, Vector3 b, float width, float height, Color tint);
    // A cylinder centred on at, its axis along y before turning.
    MeshKit& Cylinder(Vector3 at, float radius, float length, Color tint, Quaternion turn = {},
                      int segments = 10);
    // A cone standing on base, its tip height above it.
    MeshKit& Cone(Vector3 base, float radius, float height, Color tint, int segments = 8);
    // A faceted lump filling about size around centre (rocks, stones, tree crowns); the same
    // seed gives the same facets. Its faces are flat-shaded.
    MeshKit& Lump(Vector3 centre, Vector3 size, Color tint, unsigned seed, int detail = 1);

    // A number from 0 to 1 that depends only on its arguments.
    static float Hash(unsigned seed, int a, int b = 0, int c = 0);
    // A colour scaled in brightness by 1 + amount * (Hash - 0.5) * 2.
    static Color Vary(Color colour, float amount, unsigned seed, int index);

private:
    Mesh& Target;
};

} // namespace engine
