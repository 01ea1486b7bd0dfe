#pragma once
// Drives a truck: reads the driver's controls each physics step (keyboard and gamepad, the
// on-screen controls, or controls set directly by a bot or a test), runs the engine and
// gearbox, and turns the result into drive, brake and steering on the wheels of the raycast
// vehicle of the body on its object. It also keeps the indicator state, the engine's sound
// values and the wheel visuals. The object needs a Rigidbody.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/RaycastVehicle.h"
#include "vehicles/Drivetrain.h"
#include "vehicles/GearSlider.h"
#include "vehicles/TruckSettings.h"
#include "vehicles/VehicleControls.h"

#include <memory>
#include <vector>

namespace engine {
class AudioSource;
class Rigidbody;
} // namespace engine

namespace game {

class TrailerController;

class TruckController : public engine::Component {
public:
    enum class Indicators { Off, Left, Right, All };
    enum class InputSource { Player, Direct };

    TruckController() = default;
    explicit TruckController(TruckSettings settings) : Settings(std::move(settings)) {}

    TruckSettings Settings; // read when the component wakes

    InputSource Source = InputSource::Player;
    VehicleControls DirectControls; // used while Source is Direct

    // Semi-automatic: the driver picks drive, neutral or reverse (the gear lever) and the
    // forward gears change by themselves. Off (automatic): holding the brake at a standstill
    // engages reverse, the accelerator at a standstill engages the first gear.
    bool SemiAutomaticGear = false;
    bool NeutralGear = false;     // the engine runs free, nothing drives
    bool EngineOnAtStart = false; // the engine runs from the first frame (development scenes, bots)

    void StartEngine();
    void StopEngine();
    bool IsEngineRunning() const { return Engine.IsRunning(); }
    int CurrentGear() const { return Engine.Gear(); } // -1 reverse, 0 first ...
    void ShiftToReverse() { Engine.ShiftTo(Drivetrain::ReverseGear); }
    void ShiftToFirstGear() { Engine.ShiftTo(0); }
    // The gear lever's own behaviour: semi-automatic on, then drive, neutral or reverse.
    void ApplyGearPosition(GearPosition position);

    Indicators IndicatorState() const { return IndicatorLights; }
    void SetIndicators(Indicators lights) { IndicatorLights = lights; }
    // Whether the indicator lamps of a side are lit at this moment of their blinking.
    bool IndicatorLit(bool left) const;

    float SpeedKmh() const; // along the truck; negative backwards
    // Degrees the steered wheels turn at full steer at a speed: less the faster the truck goes.
    float SteerLock(float kmh) const;
    // The share of that lock a held steer key reaches at a speed: 1 when slow, less as the turn
    // it gives would ask for more than KeySteerGrip sideways. Analog steering is not limited.
    float KeySteerShare(float kmh) const;
    // A stick, a wheel or a tilt turns the wheels this many times faster than a held key does at a
    // standstill (the truck's SteerRate): 8 full locks a second at the default rate of 2.2.
    static constexpr float AnalogSteerShare = 8.0f / 2.2f;
    float EngineRpm() const { return Engine.Rpm(); }
    const VehicleControls& AppliedControls() const { return Applied; } // after easing and the gearbox
    // The engine sound follows the revs: pitch 0.6 at idle up to 1.6 at the limit, louder
    // with the throttle. Silent with the engine off.
    float EngineSoundPitch() const;
    float EngineSoundVolume() const;

    engine::Rigidbody* Body() const;
    engine::RaycastVehicle* Vehicle() const { return Wheels.get(); }
    const Drivetrain& Gearbox() const { return Engine; }
    // The trailer towed now, braked with the truck; nullptr when none.
    void SetTrailer(TrailerController* trailer);
    TrailerController* Trailer() const;

    // Visual parts moved by the controller, set by the builder (or the scene).
    std::vector<engine::Ref<engine::GameObject>> WheelVisuals; // one per wheel, in wheel order
    engine::Ref<engine::GameObject> LeftIndicatorLamps, RightIndicatorLamps;
    // The engine's looping sound, under the sound group; its volume and pitch follow the engine.
    engine::Ref<engine::AudioSource> EngineSound;

    static constexpr const char* AudioGroupName = "All Audio Sources";

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    VehicleControls ReadPlayer();
    VehicleControls ApplyGearbox(VehicleControls controls, float kmh, float dt);
    float EaseSteer(const VehicleControls& controls, float kmh, float dt);
    void DriveWheels(const VehicleControls& controls, float driveForce, float kmh);
    void UpdateVisuals();

    Drivetrain Engine;
    std::unique_ptr<engine::RaycastVehicle> Wheels;
    std::vector<int> DrivenWheels;
    Indicators IndicatorLights = Indicators::Off;
    VehicleControls Applied;
    float SteerNow = 0;       // -1..1 after easing
    float StoppedBraking = 0; // seconds the brake has been held at a standstill
    bool Holding = false;     // stopped with no throttle: held as on the parking brake
    engine::Ref<TrailerController> Towed;
};

} // namespace game
