#pragma once
// The development test track: flat ground, a hill with a 15 % grade, a ramp, a parked trailer
// to couple, a parking-style trigger zone and a pond of water, with a trailer truck to drive
// and its chase camera. Reached with --scene TestTrack.

namespace engine {
class World;
}

namespace scenes {

inline constexpr const char* TestTrackSceneName = "TestTrack";

void BuildTestTrackScene(engine::World& world);

} // namespace scenes
