#pragma once
// A driver for the headless game: on the active truck it plays a level as a careful player
// would. It gets in, starts the engine, reverses onto the trailer and couples where the truck
// pulls one, picks the first cargo, follows the level's route at a sensible speed, waits at
// closed gates and parks in the parking zone. It drives as a player with a gamepad does: its
// pedals and steering go into the driving input, the dashboard and gear lever are pressed.
// Tests and the level proving use it.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <vector>

namespace engine {
class TruckController;
}

namespace game {

class RouteDriver : public engine::Component {
public:
    enum class Phase { GetIn, StartEngine, Couple, ChooseCargo, WaitForCountdown, Drive, Park, Done };

    float CruiseKmh = 28.0f; // on straight road
    float CornerKmh = 12.0f; // through sharp corners
    float Lookahead = 9.0f;  // metres ahead on the route that the truck steers for
    // A point to drive to instead of the route's end (a test drives into the water with it).
    bool HasDetour = false;
    engine::Vector3 Detour;

    Phase Current() const { return State; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void Step();
    void GetIn();
    void Couple(engine::TruckController& truck);
    void ChooseCargo();
    void Drive(engine::TruckController& truck);
    engine::Vector3 Target(engine::Vector3 position, float& remaining, float& turn) const;
    float GateAhead(engine::Vector3 position, engine::Vector3 forward) const;
    void Controls(engine::TruckController& truck, float throttle, float brake, float steer);

    Phase State = Phase::GetIn;
    std::vector<engine::Vector3> Route;
    size_t Next = 1; // the route point being driven towards
    float Waited = 0;
};

} // namespace game
