// Water lies in a basin of its own, so it reads as whole water where it lies: over the whole of
// its zone the ground stays under the still surface, on a slope as on the flat, beside a designed
// road as on open ground, and it never hangs over lower ground just past its border. The shipped
// levels keep their water a ground cell clear of the road, so the road's ground never reaches in.

#include "level/LevelFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using game::LevelDescription;
using game::LevelZone;

// Points of a zone every half metre, its border included, in world x, z; `out` metres past it.
template <class Visit> void AcrossZone(const LevelZone& zone, float out, Visit visit) {
    const float a = zone.At.Heading * 3.14159265f / 180.0f;
    const float w = zone.Width / 2 + out, l = zone.Length / 2 + out;
    for (float lx = -w; lx <= w + 1e-3f; lx += 0.5f)
        for (float lz = -l; lz <= l + 1e-3f; lz += 0.5f) {
            bool border = std::fabs(lx) > w - 0.25f || std::fabs(lz) > l - 0.25f;
            visit(zone.At.X + lx * std::cos(a) + lz * std::sin(a),
                  zone.At.Z - lx * std::sin(a) + lz * std::cos(a), border);
        }
}

// A pond on a hillside, a plain level and one with a designed road running past below it.
LevelDescription Hillside(bool designedRoad) {
    LevelDescription level;
    level.Terrain.Relief = 0;
    level.Terrain.Bumps = {{60, 0, 15, 60}}; // the ground climbs towards +x, about 1 in 5 at the pond
    level.Route = {{0, -100}, {0, 100}};
    level.Truck = {0, -100};
    level.Trailer = {0, -109};
    level.Parking.At = {0, 96};
    level.Water = {{{22, 0, 30}, 14, 12}};
    level.Road.Designed = designedRoad;
    level.BuildRoad();
    level.BuildHeights();
    return level;
}

// The points of a water zone where the ground shows above its surface.
int GroundOverWater(const LevelDescription& level, size_t i) {
    int over = 0;
    AcrossZone(level.Water[i], 0, [&](float x, float z, bool) {
        over += level.HeightAt(x, z) >= level.WaterSurfaces[i] ? 1 : 0;
    });
    return over;
}

TEST(LevelWater, APondOnAHillsideShowsOverItsWholeZoneAndNeverHangsOverLowerGround) {
    for (bool road : {false, true}) {
        SCOPED_TRACE(road ? "beside a designed road" : "on open ground");
        const LevelDescription level = Hillside(road);
        ASSERT_EQ(level.WaterSurfaces.size(), 1u);
        const LevelZone& pond = level.Water[0];
        const float surface = level.WaterSurfaces[0];
        AcrossZone(pond, 0, [&](float x, float z, bool) {
            EXPECT_LT(level.HeightAt(x, z), surface) << "ground over the water at (" << x << ", " << z << ")";
        });
        // Just past the border the bank meets the water's edge: the surface stands no higher than a
        // step above the ground there, on the downhill side too.
        AcrossZone(pond, 1.0f, [&](float x, float z, bool border) {
            if (!border) return;
            EXPECT_GT(level.HeightAt(x, z), surface - 0.3f) << "the bank at (" << x << ", " << z << ")";
        });
        LevelDescription dry = level;
        dry.Water.clear();
        dry.BuildHeights();
        float low = 1e9f, high = -1e9f;
        AcrossZone(pond, 0, [&](float x, float z, bool border) {
            if (!border) return;
            low = std::min(low, dry.HeightAt(x, z));
            high = std::max(high, dry.HeightAt(x, z));
        });
        EXPECT_GT(high - low, 2.5f) << "the pond lies on a slope";
    }
}

TEST(LevelWater, EveryShippedLevelsWaterShowsOverItsZone) {
    for (bool offroad : {false, true})
        for (int id = 1; id <= 15; ++id) {
            game::LevelFile::Result file = game::LevelFile::Load(game::LevelFile::PathOf(offroad, id));
            ASSERT_TRUE(file.Level) << file.Error;
            const LevelDescription& level = *file.Level;
            ASSERT_EQ(level.WaterSurfaces.size(), level.Water.size());
            for (size_t i = 0; i < level.Water.size(); ++i)
                EXPECT_EQ(GroundOverWater(level, i), 0)
                    << (offroad ? "offroad" : "hill") << id << " water " << i;
        }
}

} // namespace
