#include "platform/backends/gl/ShadowMapCache.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine::gl {

namespace {

// The sphere's centre in light space, and the box's extent there: x and y across, z along.
struct LightBox {
    glm::vec3 Low, High;
};

LightBox BoxOf(const ShadowRegion& region) {
    // The light's view looks down its -z, so the light's side of the box is its higher z.
    return {{region.Centre.x - region.Radius, region.Centre.y - region.Radius,
             region.Depth - region.AwayFromLight},
            {region.Centre.x + region.Radius, region.Centre.y + region.Radius,
             region.Depth + region.TowardLight}};
}

} // namespace

glm::mat4 ShadowRegion::ViewProj() const {
    glm::mat4 projection = glm::ortho(Centre.x - Radius, Centre.x + Radius, Centre.y - Radius,
                                      Centre.y + Radius, -Depth - TowardLight, -Depth + AwayFromLight);
    return projection * LightView;
}

bool ShadowRegion::Contains(glm::vec3 centre, float radius) const {
    const glm::vec3 c = glm::vec3(LightView * glm::vec4(centre, 1));
    const LightBox box = BoxOf(*this);
    for (int axis = 0; axis < 3; ++axis)
        if (c[axis] - radius < box.Low[axis] || c[axis] + radius > box.High[axis]) return false;
    return true;
}

bool ShadowRegion::Excludes(glm::vec3 centre, float radius) const {
    const glm::vec3 c = glm::vec3(LightView * glm::vec4(centre, 1));
    const LightBox box = BoxOf(*this);
    for (int axis = 0; axis < 3; ++axis)
        if (c[axis] + radius < box.Low[axis] || c[axis] - radius > box.High[axis]) return true;
    return false;
}

bool ShadowMapCache::Reusable(const ShadowRegion& live, const std::vector<ShadowCaster>& casters,
                              float slack) const {
    if (!HasMap || live.LightView != Held.LightView || live.Radius != Held.Radius || live.Size != Held.Size ||
        live.Smooth != Held.Smooth || live.TowardLight != Held.TowardLight ||
        live.AwayFromLight != Held.AwayFromLight)
        return false;
    if (casters != Casters) return false;
    const glm::vec2 moved = glm::abs(live.Centre - Held.Centre);
    if (std::max({moved.x, moved.y, std::fabs(live.Depth - Held.Depth)}) <= slack) return true;
    // Both maps lie on one grid of texels (the same light, size and snapping), so they agree
    // wherever both reach; a caster that one would draw and the other clip or leave out differs.
    return std::all_of(casters.begin(), casters.end(), [&](const ShadowCaster& c) {
        return (live.Contains(c.Centre, c.Radius) && Held.Contains(c.Centre, c.Radius)) ||
               (live.Excludes(c.Centre, c.Radius) && Held.Excludes(c.Centre, c.Radius));
    });
}

void ShadowMapCache::Drawn(const ShadowRegion& region, std::vector<ShadowCaster> casters) {
    HasMap = true;
    Held = region;
    Casters = std::move(casters);
}

} // namespace engine::gl
