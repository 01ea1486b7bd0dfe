#pragma once
// A generated level for measuring the renderer at the size of a real one: 2,000 trees and
// stones as static scenery beside 200 m of road, and a truck that drives along it slowly with
// the chase camera behind it.

namespace engine {
class World;
}

namespace app {

inline constexpr const char* ForestSceneName = "Forest";
inline constexpr int ForestTrees = 1400, ForestStones = 600;
inline constexpr float ForestRoadLength = 200; // metres

void BuildForestScene(engine::World& world);

} // namespace app
