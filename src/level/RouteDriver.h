#pragma once
// A driver for the headless game: on the active truck it plays a level as a careful player
// would. It gets in, starts the engine, reverses onto the trailer and couples where the truck
// pulls one, picks the first cargo, switches the headlights on at night, follows the level's
// route, waits at closed gates and parks in the parking zone. On the way it slows for bends and
// steep descents in good time, takes tight bends wide (wider with a trailer), keeps clear of
// water and barriers beside the route, and backs out when it is stuck. It drives as a player
// with a gamepad does: its pedals and steering go into the driving input, the dashboard, the
// buttons and the gear lever are pressed. Tests and the level proving use it.

#include "level/CouplingPlan.h"
#include "level/RoutePlan.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace game {

class TruckController;

class PlayUI;

class RouteDriver : public engine::Component {
public:
    enum class Phase {
        GetIn,
        StartEngine,
        Couple,
        ChooseCargo,
        WaitForCountdown,
        Drive,
        BackOut,
        Park,
        Done
    };

    float CruiseKmh = 36.0f;        // solo, on straight level road
    float TrailerCruiseKmh = 30.0f; // pulling a trailer
    float CoupleKmh = 3.5f;         // reversing onto the trailer
    // A point to drive to instead of the route's end (a test drives into the water with it).
    bool HasDetour = false;
    engine::Vector3 Detour;

    Phase Current() const { return State; }
    // How often the driver has backed out of a place where it was stuck.
    int BackOuts() const { return BackOutCount; }
    // The way onto the trailer the driver follows (empty once coupled, or before it plans).
    const CouplingPlan& CouplingWay() const { return Coupling; }
    // How often the driver planned its way onto the trailer anew after a miss.
    int CouplingReplans() const { return Replans; }

protected:
    void FixedUpdate() override;

private:
    void Step();
    void GetIn();
    void Couple(TruckController& truck);
    void StraightBack(TruckController& truck);
    bool PlanCoupling(TruckController& truck);
    float Follow(TruckController& truck, const std::vector<engine::Vector3>& path, size_t end,
                 bool backwards);
    void MeasureAxles(TruckController& truck);
    float ReverseSteering(TruckController& truck, engine::Vector3 target) const;
    void ChooseCargo();
    void LightsForTheNight(PlayUI& ui);
    void Drive(TruckController& truck);
    void BackOut(TruckController& truck);
    void Plan(TruckController& truck);
    float Steering(TruckController& truck, engine::Vector3 target) const;
    float GateAhead(engine::Vector3 position, engine::Vector3 forward) const;
    void Pedals(TruckController& truck, float wanted, float slope, float steer);
    void Controls(TruckController& truck, float throttle, float brake, float steer);

    Phase State = Phase::GetIn;
    RoutePlan Route;
    bool Planned = false;
    float FrontAxle = 2, RearAxle = -2; // metres along the truck: steered, and the others' middle
    float Along = 0;                    // metres along the route the truck has come
    float StopAt = 0;                   // metres along the route where the rig fills the bay
    engine::Vector3 StopPoint, BayAxis; // where the truck stands then, and the bay's way in
    float StuckFor = 0;                 // seconds the truck has wanted to move and not moved
    float BackingFor = 0;               // seconds backed out so far
    float BackedFrom = 0;               // metres along the route where the truck began to back out
    int BackOutCount = 0;
    CouplingPlan Coupling; // the way onto the trailer
    bool Backing = false;  // on its reverse (else on its set-up forward)
    size_t PathIndex = 0;  // the point of the way the rear axles have reached
    int Replans = 0;
    static constexpr int MaxReplans = 6; // then straight back, as a last resort
};

} // namespace game
