/*
 * Checks how lights are gathered into the fixed slots a shader reads. Fill adds lamps one by one
 * and then pads, and the tests look at the resulting slots. Lamps that are close together and
 * alike in aim, cone and reach must merge into one slot, with their light summed and their range
 * and aim averaged by brightness. The last test covers the slot limit and the dark slots that fill
 * the shader's length.
 */
#include "platform/backends/gl/LocalLights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::gl::LocalLights;

struct Lamp {
    glm::vec3 At;
    float Range;
    float Intensity;
    glm::vec3 Way;
    float Cone; // cosine of half the cone, -2 for a point light
};

// Constants in one file are initialised in the order they stand, so this one, Ahead and Dipped
// must stay above TruckBeams, which copies them.
const float Cone50 = std::cos(glm::radians(25.0f));
const glm::vec3 Ahead{0, 0, 1};
const glm::vec3 Dipped =
    glm::normalize(glm::vec3{0, -std::sin(glm::radians(5.0f)), std::cos(glm::radians(5.0f))});

// With dark set, each lamp keeps its place, range, aim and cone but has black light.
LocalLights Fill(const std::vector<Lamp>& lamps, bool dark = false) {
    LocalLights lights;
    for (const Lamp& l : lamps)
        lights.Add(glm::vec4(l.At, l.Range), dark ? glm::vec3(0) : glm::vec3(l.Intensity),
                   glm::vec4(l.Way, l.Cone));
    // Pad comes after the last Add, since the tests read ShaderCount and the dark slots from its
    // result.
    lights.Pad();
    return lights;
}

// A truck's main beams and the dipped beams beside them.
const std::vector<Lamp> TruckBeams = {{{-0.9f, 1.0f, 3}, 60, 2.0f, Ahead, Cone50},
                                      {{0.9f, 1.0f, 3}, 60, 2.0f, Ahead, Cone50},
                                      {{-0.85f, 1.2f, 3}, 70, 3.2f, Dipped, Cone50},
                                      {{0.85f, 1.2f, 3}, 70, 3.2f, Dipped, Cone50}};

TEST(LocalLightsTest, LightsThatStandAndShineAlikeShareASlot) {
    struct Case {
        const char* Name;
        std::vector<Lamp> Lamps;
        int Slots;
    };
    // Each pair that must stay apart differs mainly in one respect. The narrower cone, 0.95, is
    // about 36 degrees wide against 50.
    const std::vector<Case> cases = {
        {"a truck's four beams", TruckBeams, 1},
        {"ten metres apart", {{{0, 1, 0}, 60, 2, Ahead, Cone50}, {{10, 1, 0}, 60, 2, Ahead, Cone50}}, 2},
        {"head and reversing lights",
         {{{0, 1, 3}, 60, 2, Ahead, Cone50}, {{0, 1, -3}, 20, 1, -Ahead, Cone50}},
         2},
        {"a narrower cone", {{{0, 1, 0}, 60, 2, Ahead, Cone50}, {{0.5f, 1, 0}, 60, 2, Ahead, 0.95f}}, 2},
        {"a far shorter reach", {{{0, 1, 0}, 60, 2, Ahead, Cone50}, {{0.5f, 1, 0}, 20, 2, Ahead, Cone50}}, 2},
        {"point lights side by side", {{{0, 1, 0}, 10, 1, Ahead, -2}, {{1, 1, 0}, 10, 1, Ahead, -2}}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fill(c.Lamps).Count, c.Slots) << c.Name;
        // Black lamps must take the same slots, so merging may not depend on brightness, nor
        // divide by a brightness sum of zero.
        EXPECT_EQ(Fill(c.Lamps, true).Count, c.Slots) << c.Name << ", kept dark";
    }
}

TEST(LocalLightsTest, MergedBeamsKeepTheirLightAndLeanToTheBrighterOnes) {
    LocalLights lights = Fill(TruckBeams);
    ASSERT_EQ(lights.Count, 1);
    EXPECT_NEAR(lights.Color[0].r, 2 * 2.0f + 2 * 3.2f, 1e-4f);
    // Range and aim weighted by brightness: nearer the dipped beams' 70 m than the main beams' 60 m.
    EXPECT_NEAR(lights.Position[0].w, (2 * 60 * 2.0f + 2 * 70 * 3.2f) / (2 * 2.0f + 2 * 3.2f), 0.01f);
    // The average of unit vectors that point apart is shorter than 1, so the merged aim has to be
    // normalised again.
    EXPECT_NEAR(glm::length(glm::vec3(lights.Direction[0])), 1.0f, 1e-4f);
    EXPECT_LT(lights.Direction[0].y, 0.0f);
    // The dipped beams hold 6.4 of the 10.4 total brightness, so the aim's y is near -0.054,
    // between 0 and Dipped's -0.087.
    EXPECT_GT(lights.Direction[0].y, Dipped.y);
    EXPECT_NEAR(lights.Position[0].x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(lights.Direction[0].w, Cone50);
}

TEST(LocalLightsTest, TheShadersLengthIsTheCountRoundedUpWithDarkSlots) {
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 1}, {2, 2}, {3, 4},
                                                    {4, 4}, {5, 8}, {8, 8}, {11, 8}};
    for (auto [count, shaderCount] : cases) {
        std::vector<Lamp> apart;
        // Ten metres between neighbours keeps the lamps from merging, so each asks for its own
        // slot.
        for (int i = 0; i < count; ++i)
            apart.push_back({{10.0f * static_cast<float>(i), 1, 0}, 30, 1, Ahead, -2});
        LocalLights lights = Fill(apart);
        EXPECT_EQ(lights.Count, std::min(count, LocalLights::Slots)) << count << " lights";
        EXPECT_EQ(lights.ShaderCount, shaderCount) << count << " lights";
        // With 3 lights this looks at slot 3, with 5 at slots 5 to 7; when the counts are equal
        // there is nothing to check.
        for (int i = lights.Count; i < lights.ShaderCount; ++i)
            EXPECT_EQ(lights.Color[static_cast<size_t>(i)], glm::vec4(0)) << count << " lights, slot " << i;
    }
}

} // namespace
