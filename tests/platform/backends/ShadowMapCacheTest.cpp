// When a shadow map drawn for an earlier frame may stand for this one: the same light, map and
// casters, and every caster inside both regions or outside both; with slack, a region moved no
// further than that.

#include "platform/backends/gl/ShadowMapCache.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::gl::ShadowCaster;
using engine::gl::ShadowMapCache;
using engine::gl::ShadowRegion;

// A sun straight overhead: light space is the ground seen from above, x and y across it.
ShadowRegion Region(glm::vec2 centre) {
    ShadowRegion region;
    // The up vector is z because the view runs along y, and an up vector parallel to the view
    // would give no valid matrix. With this view, light x is minus world x, light y is world z,
    // and height runs along the light. A crate at world (2, 0.5, 3) thus lies at (-2, 3) in light
    // space.
    region.LightView = glm::lookAt(glm::vec3(0), glm::vec3(0, -1, 0), glm::vec3(0, 0, 1));
    region.Centre = centre;
    region.Radius = 24;
    region.TowardLight = 96;
    region.AwayFromLight = 48;
    region.Size = 512;
    return region;
}

// Upload stands for the state of the mesh's vertices: casters with different numbers count as
// different geometry even when all else is equal.
ShadowCaster Caster(glm::vec3 at, float radius, std::uint64_t upload = 1) {
    ShadowCaster caster;
    caster.Upload = upload;
    caster.IndexCount = 36;
    // An identity matrix stored column by column, with the position in elements 12 to 14. Centre
    // repeats that position for the bounding sphere, so a case that edits only Model leaves the
    // sphere where it was.
    caster.Model = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, at.x, at.y, at.z, 1};
    caster.Centre = at;
    caster.Radius = radius;
    return caster;
}

// One change made between drawing a map and asking for it again. Change edits the live region and
// casters in place, Slack is how far the region may have moved, and Reusable is the expected
// answer. The last two fields have defaults, so most cases leave them out.
struct ReuseCase {
    std::string Name;
    std::function<void(ShadowRegion& live, std::vector<ShadowCaster>& casters)> Change;
    float Slack;
    bool Reusable;
    bool Fence = true;     // a long fence reaches over the region's edge
    glm::vec2 Drawn{0, 0}; // where the kept map's region lies
};

// GoogleTest finds this by argument-dependent lookup and prints the name; otherwise it would print
// the struct's raw bytes.
void PrintTo(const ReuseCase& c, std::ostream* out) {
    *out << c.Name;
}

class ShadowMapCacheTest : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(ShadowMapCacheTest, ReusesTheMapOnlyWhereItComesOutTheSame) {
    const ReuseCase& c = GetParam();
    // A crate near the middle, and a long fence reaching over the region's edge.
    std::vector<ShadowCaster> drawn = {Caster({2, 0.5f, 3}, 1)};
    // The fence's sphere reaches from 3 to 37 away from the middle, across the edge at 24. It is
    // therefore neither inside nor outside, and without slack any move of the region changes which
    // part of it is drawn.
    if (c.Fence) drawn.push_back(Caster({20, 0.6f, 0}, 17, 2));
    ShadowMapCache cache;
    cache.Drawn(Region(c.Drawn), drawn);
    ShadowRegion live = Region({0, 0});
    // A copy, so the edits below do not touch the list the cache was given.
    std::vector<ShadowCaster> casters = drawn;
    c.Change(live, casters);
    EXPECT_EQ(cache.Reusable(live, casters, c.Slack), c.Reusable) << c.Name;
}

// The region is twice its radius wide, 48 units over 512 texels, so a texel is 0.09375 units and
// the four texels of slack used below are 0.375.
const float Texel = 48.0f / 512;

// The cases that change a caster, the sun, the map size or the softness are given four texels of
// slack and still expect a refusal: slack forgives a move of the region and nothing else.
INSTANTIATE_TEST_SUITE_P(Cases, ShadowMapCacheTest,
                         ::testing::Values(ReuseCase{"nothing changed",
                                                     [](ShadowRegion&, std::vector<ShadowCaster>&) {}, 0,
                                                     true},
                                           ReuseCase{"a caster moved a millimetre",
                                                     [](ShadowRegion&, std::vector<ShadowCaster>& c) {
                                                         // Element 12 is the x position. A millimetre is far
                                                         // below a texel, and Centre is left alone, so the
                                                         // matrix itself has to be compared, and exactly.
                                                         c[0].Model[12] += 0.001f;
                                                     },
                                                     4 * Texel, false},
                                           ReuseCase{"a caster turned",
                                                     [](ShadowRegion&, std::vector<ShadowCaster>& c) {
                                                         // Tilts one axis while position and sphere stay the
                                                         // same.
                                                         c[0].Model[2] = 0.01f;
                                                     },
                                                     4 * Texel, false},
                                           ReuseCase{"a caster's vertices uploaded again",
                                                     [](ShadowRegion&, std::vector<ShadowCaster>& c) {
                                                         // The second caster is the fence, drawn with upload
                                                         // 2. Nothing else about it differs, so only the
                                                         // upload number can give the change away.
                                                         c[1].Upload = 3;
                                                     },
                                                     4 * Texel, false},
                                           ReuseCase{"a caster added",
                                                     [](ShadowRegion&, std::vector<ShadowCaster>& c) {
                                                         c.push_back(Caster({-3, 0.5f, 0}, 1, 4));
                                                     },
                                                     4 * Texel, false},
                                           ReuseCase{"a caster gone",
                                                     [](ShadowRegion&, std::vector<ShadowCaster>& c) {
                                                         c.pop_back();
                                                     },
                                                     4 * Texel, false},
                                           ReuseCase{"casters in another order",
                                                     [](ShadowRegion&, std::vector<ShadowCaster>& c) {
                                                         // The same two casters are present, yet the lists
                                                         // are compared in order, so a reordering costs a
                                                         // redraw.
                                                         std::swap(c[0], c[1]);
                                                     },
                                                     4 * Texel, false},
                                           ReuseCase{"the sun turned",
                                                     [](ShadowRegion& r, std::vector<ShadowCaster>&) {
                                                         r.LightView = glm::lookAt(
                                                             glm::vec3(0),
                                                             glm::normalize(glm::vec3(0.1f, -1, 0)),
                                                             glm::vec3(0, 0, 1));
                                                     },
                                                     4 * Texel, false},
                                           ReuseCase{"another map size",
                                                     [](ShadowRegion& r, std::vector<ShadowCaster>&) {
                                                         r.Size = 1024;
                                                     },
                                                     4 * Texel, false},
                                           ReuseCase{"soft instead of hard",
                                                     [](ShadowRegion& r, std::vector<ShadowCaster>&) {
                                                         r.Smooth = true;
                                                     },
                                                     4 * Texel, false},
                                           ReuseCase{"the region moved with the fence over its edge",
                                                     [](ShadowRegion& r, std::vector<ShadowCaster>&) {
                                                         // A single texel is enough to refuse, since the
                                                         // fence crosses the edge and the slack is 0.
                                                         r.Centre.x += Texel;
                                                     },
                                                     0, false},
                                           ReuseCase{"the region moved, every caster well inside",
                                                     [](ShadowRegion& r, std::vector<ShadowCaster>&) {
                                                         // Without the fence only the crate counts. It lies
                                                         // at (-2, 3) with radius 1 and the region now runs
                                                         // from -21 to 27 and from -26 to 22, so the crate is
                                                         // wholly inside both regions and its shadow is
                                                         // complete in the kept map.
                                                         r.Centre += glm::vec2(3, -2);
                                                     },
                                                     0, true, false},
                                           ReuseCase{"the region moved so far the crate falls over its edge",
                                                     [](ShadowRegion& r, std::vector<ShadowCaster>&) {
                                                         // The region now runs from -50 to -2 in x, and the
                                                         // crate covers -3 to -1, so the live region cuts
                                                         // through it although the kept map holds it whole.
                                                         r.Centre.x -= 26;
                                                     },
                                                     0, false, false},
                                           ReuseCase{"the region moved so the crate over the kept map's edge "
                                                     "is inside",
                                                     [](ShadowRegion&, std::vector<ShadowCaster>&) {},
                                                     0,
                                                     false,
                                                     false,
                                                     {-26, 0}},
                                           ReuseCase{"the region moved within the slack",
                                                     [](ShadowRegion& r, std::vector<ShadowCaster>&) {
                                                         // The move is five texels long on the diagonal but
                                                         // at most four along either axis, and it is
                                                         // accepted: slack is measured per axis, not along
                                                         // the diagonal. The depth change of 0.2 is also
                                                         // below 0.375.
                                                         r.Centre += glm::vec2(4 * Texel, -3 * Texel);
                                                         r.Depth += 0.2f;
                                                     },
                                                     4 * Texel, true},
                                           ReuseCase{"the region moved beyond the slack",
                                                     [](ShadowRegion& r, std::vector<ShadowCaster>&) {
                                                         // Five texels are 0.46875, over the slack of 0.375,
                                                         // and the fence on the edge rules out reuse without
                                                         // slack.
                                                         r.Centre.y += 5 * Texel;
                                                     },
                                                     4 * Texel, false}),
                         [](const ::testing::TestParamInfo<ReuseCase>& info) {
                             // GoogleTest allows only letters, digits and underscores here and
                             // needs every name to be different, so two case names must not differ
                             // in punctuation alone. "a caster's vertices uploaded again" becomes
                             // "a_caster_s_vertices_uploaded_again".
                             std::string name;
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char may hold.
                             for (char ch : info.param.Name)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(ShadowMapCache, NothingIsReusedBeforeAMapIsDrawnOrOnceItIsForgotten) {
    ShadowMapCache cache;
    const std::vector<ShadowCaster> casters = {Caster({0, 0.5f, 0}, 1)};
    // An empty cache must refuse even though nothing differs; the same call succeeds once a map is
    // drawn and fails again after Forget.
    EXPECT_FALSE(cache.Reusable(Region({0, 0}), casters, 1));
    cache.Drawn(Region({0, 0}), casters);
    EXPECT_TRUE(cache.Reusable(Region({0, 0}), casters, 1));
    cache.Forget();
    EXPECT_FALSE(cache.Reusable(Region({0, 0}), casters, 1));
}

// Contains and Excludes are not opposites: a sphere crossing the edge is neither, and that is the
// case in which a moved region cannot reuse its map.
TEST(ShadowRegion, ContainsAndExcludesSpheresAcrossAndAlongTheLight) {
    const ShadowRegion region = Region({0, 0});
    EXPECT_TRUE(region.Contains({0, 0, 0}, 1));
    // The sphere reaches 23.5 + 1 = 24.5, past the radius of 24, while its near side at 22.5 is
    // still inside, so both answers are false.
    EXPECT_FALSE(region.Contains({23.5f, 0, 0}, 1)); // over the edge across the light
    EXPECT_FALSE(region.Excludes({23.5f, 0, 0}, 1));
    // The near side is at 26 - 1 = 25, beyond 24.
    EXPECT_TRUE(region.Excludes({26, 0, 0}, 1));
    EXPECT_TRUE(region.Excludes({0, 0, -30}, 1)); // past the far side, across
    EXPECT_TRUE(region.Excludes({0, 200, 0}, 1)); // far up towards the light, past its reach
    // Along the light the box is longer: 90 + 1 = 91 is within the 96 towards the light, and the
    // sphere at 200 above is wholly past it.
    EXPECT_TRUE(region.Contains({0, 90, 0}, 1));
    // The bottom is at 47.5 + 1 = 48.5 below, past the 48 the box reaches away from the light.
    EXPECT_FALSE(region.Contains({0, -47.5f, 0}, 1)); // under the box's far end
}

} // namespace
