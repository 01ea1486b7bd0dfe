#pragma once
// Remembers what the sun's shadow map was last drawn from, so that a frame whose map would come
// out the same draws with that one again instead of drawing it anew: the same light and map, the
// same shadow casters in the same places, and a region that moved (with the camera) only where
// no caster lies. A still scene under a slowly moving camera then draws its shadow map once.

#include "platform/backends/gl/GlApi.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace engine::gl {

// One shadow caster as the map would draw it.
struct ShadowCaster {
    std::uint64_t Upload = 0; // the GPU copy's upload (GpuMesh::Upload): another mesh, or new vertices
    GLsizei FirstIndex = 0, IndexCount = 0;
    std::array<float, 16> Model{}; // its world matrix, column-major
    glm::vec3 Centre{0};           // world bounds
    float Radius = 0;
    bool operator==(const ShadowCaster& o) const {
        return Upload == o.Upload && FirstIndex == o.FirstIndex && IndexCount == o.IndexCount &&
               Model == o.Model;
    }
};

// The box of light space a shadow map covers: square across the light, deep along it.
struct ShadowRegion {
    glm::mat4 LightView{1};  // the light's rotation (its direction)
    glm::vec2 Centre{0};     // across the light, metres of light space, snapped to whole texels
    float Depth = 0;         // light-space z of the region's centre
    float Radius = 0;        // half the square's side, metres
    float TowardLight = 0;   // metres of depth the box reaches from its centre towards the light
    float AwayFromLight = 0; // and away from it
    int Size = 0;            // texels a side
    bool Smooth = false;     // filtered lookups
    // The light's view and projection of this box, as the depth pass draws with it.
    glm::mat4 ViewProj() const;
    // Whether a sphere in world space lies wholly inside the box, and wholly outside it (as the
    // depth pass culls its casters).
    bool Contains(glm::vec3 centre, float radius) const;
    bool Excludes(glm::vec3 centre, float radius) const;
};

class ShadowMapCache {
public:
    // True when a map drawn for `live` with these casters (every one the scene has, culled or not)
    // would shade every pixel as the map drawn last does: the same light, map and casters, and
    // each caster either inside both regions or outside both. With slack (metres), also when the
    // last map's region lies no further than that from `live`: pixels then differ only within
    // that distance of the map's edge, where a caster reaches over it.
    bool Reusable(const ShadowRegion& live, const std::vector<ShadowCaster>& casters, float slack = 0) const;
    // The map has just been drawn for this region with these casters.
    void Drawn(const ShadowRegion& region, std::vector<ShadowCaster> casters);
    // The map's content is gone or unknown (resized, not drawn).
    void Forget() { HasMap = false; }
    // The region of the map drawn last; valid after Drawn.
    const ShadowRegion& Region() const { return Held; }

private:
    bool HasMap = false;
    ShadowRegion Held;
    std::vector<ShadowCaster> Casters;
};

} // namespace engine::gl
