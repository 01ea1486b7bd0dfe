#pragma once
// Development scene "CrossPromo": a mode page with the cross-promotion interstitial over it
// and an icon and a rectangle banner, to see and test the placements on their own.

namespace engine {
class World;
}

namespace scenes {

inline constexpr const char* CrossPromoSceneName = "CrossPromo";

void BuildCrossPromoScene(engine::World& world);

} // namespace scenes
