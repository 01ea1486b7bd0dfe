#pragma once
// The active truck's level controller: it silences the truck until its engine starts, switches
// the engine, sounds and lights on, and answers the level's zones (parking, gates, water,
// landslides) with the level's outcomes. One sits on each truck; only the activated one runs.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {
class Collider;
} // namespace engine
namespace game {

class TruckController;

class GamePlay : public engine::Component {
public:
    // The active truck's controller, set when the truck is activated.
    static engine::Ref<GamePlay> Instance;

    engine::Ref<engine::GameObject> DriverCamera, TopCamera, OnBodyCamera;
    engine::Ref<engine::GameObject> Headlights, Lights;
    engine::Ref<engine::GameObject> Snow, Rain; // weather effects switched on by the level's look
    // Physics steps counted in parking zones over the whole level, with the truck and its
    // trailer wholly inside the bay; 52 complete it.
    int ParkingStayTime = 0;
    engine::Ref<engine::GameObject> engineSoundAudioSource; // the truck's sound group
    bool IsTrailerAttached = false;
    bool IsEngineOn = false;
    // The entry zone the on-foot character walks into: a trigger on an object tagged "Player".
    engine::Ref<engine::Collider> EntryZone;

    static constexpr int ParkingStepsToComplete = 52;
    // The failure panel's lines.
    static constexpr const char* WaterReason = "The truck drove into the water";
    static constexpr const char* FallReason = "The truck fell off the edge";
    static constexpr const char* TippedReason = "The truck tipped over";
    // Seconds a truck lies on its side or roof before the level fails.
    static constexpr float TippedSeconds = 3.0f;
    // Seconds on its side or roof so far; back to 0 once it stands.
    float TippedFor = 0;

    // Finds the truck's sound group and mutes it until the engine starts.
    void SetEngineSoundVolume();
    // Engine, sound group and lights on; then the cargo panel (solo truck) or the coupling
    // instruction (trailer truck).
    void StartEngine();
    // The truck this controller drives; nullptr when its object has none.
    TruckController* Truck() const;
    // Whether the level's truck pulls a trailer (its choice, read when the level was built).
    static bool SelectedTruckPullsTrailer();

    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerStay(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void WatchTheFall();
    void WatchTheTipping();
    void CountParkingStep(engine::GameObject& bay);
    bool RigInBay(engine::GameObject& bay) const;
    void DropStones();
    static void SetGateOpen(engine::GameObject& gate, bool open);
    static void Plunge(engine::GameObject& water);
    long LastParkingStep = -1;
};

} // namespace game
