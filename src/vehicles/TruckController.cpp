/*
 * Takes the controls through a fixed chain each physics step: the chosen source, the ControlsTap
 * service if there is one, the gearbox logic, the drivetrain, the steering easing and then the
 * wheels. The order matters because the gearbox logic may swap throttle and brake, and the later
 * stages use the swapped values kept in Applied. The wheels are made in OnEnable and dropped in
 * OnDisable, and without them the physics step does nothing. Update runs apart from this chain,
 * advancing the on-screen controls and refreshing lamps, wheel visuals and sound.
 */
#include "vehicles/TruckController.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/ControlsTap.h"
#include "vehicles/DrivingInput.h"
#include "vehicles/MobileInput.h"
#include "vehicles/TrailerController.h"
#include "vehicles/VehicleWheels.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace engine;
namespace {

constexpr float DegToRad = 3.14159265358979f / 180.0f;
// Below this speed, in either direction, the truck counts as stopped, both for changing direction
// in ApplyGearbox and for the hold in DriveWheels.
constexpr float StandstillKmh = 1.5f;

float MoveTowards(float from, float to, float step) {
    return std::fabs(to - from) <= step ? to : from + std::copysign(step, to - from);
}

} // namespace

void TruckController::Awake() {
    // Replaces the whole drivetrain, so it must come before the start below, which would otherwise
    // be lost.
    Engine = Drivetrain(Settings);
    if (EngineOnAtStart) Engine.StartEngine();
}

void TruckController::OnEnable() {
    Rigidbody* body = Body();
    PhysicsScene* physics = PhysicsScene::Of(GetWorld());
    if (!body) {
        Log::Warning("TruckController on '" + GetGameObject().Name + "' has no Rigidbody; it cannot drive");
        return;
    }
    if (!physics) return;
    Wheels = physics->CreateVehicle(*body);
    // Enabling again builds new wheels; indices left from last time would split the drive force
    // among too many.
    DrivenWheels.clear();
    int count = static_cast<int>(Settings.Axles.size()) * 2;
    for (const AxleSettings& axle : Settings.Axles)
        for (float side : {-1.0f, 1.0f}) {
            WheelSetup w = MakeWheelSetup(Settings.Suspension, Settings.WheelRadius, count);
            w.Position = {side * axle.HalfTrack, w.Position.y, axle.Z};
            w.Steered = axle.Steered;
            w.Driven = axle.Driven;
            int index = Wheels->AddWheel(w);
            if (axle.Driven) DrivenWheels.push_back(index);
        }
    if (auto* mobile = GetWorld().FindService<MobileInput>()) mobile->SetTarget(this);
}

void TruckController::OnDisable() {
    Wheels.reset();
    // Lets go of the on-screen controls only if they still point here, so disabling this truck
    // leaves another truck's claim alone.
    if (auto* mobile = GetWorld().FindService<MobileInput>(); mobile && mobile->Target() == this)
        mobile->SetTarget(nullptr);
}

Rigidbody* TruckController::Body() const {
    return GetGameObject().GetComponent<Rigidbody>();
}

void TruckController::SetTrailer(TrailerController* trailer) {
    Towed = trailer;
}

TrailerController* TruckController::Trailer() const {
    return Towed.Get();
}

void TruckController::StartEngine() {
    Engine.StartEngine();
}

void TruckController::StopEngine() {
    Engine.StopEngine();
}

void TruckController::ApplyGearPosition(GearPosition position) {
    SemiAutomaticGear = true;
    switch (position) {
    case GearPosition::Drive:
        ShiftToFirstGear();
        NeutralGear = false;
        break;
    case GearPosition::Neutral:
        NeutralGear = true;
        break;
    case GearPosition::Reverse:
        ShiftToReverse();
        NeutralGear = false;
        break;
    }
}

bool TruckController::IndicatorLit(bool left) const {
    bool on = IndicatorLights == Indicators::All ||
              IndicatorLights == (left ? Indicators::Left : Indicators::Right);
    // The cycle lasts 0.8 seconds with the first half lit: at 2.5 s the remainder is 0.1, so lit;
    // at 2.1 s it is 0.5, so dark.
    return on && std::fmod(Time::Now(), 0.8) < 0.4;
}

float TruckController::SpeedKmh() const {
    return Wheels ? Wheels->ForwardSpeedKmh() : 0.0f;
}

float TruckController::SteerLock(float kmh) const {
    float speedFactor = std::clamp(std::fabs(kmh) / Settings.SteerReferenceKmh, 0.0f, 1.0f);
    // With the defaults, 40 km/h is half the reference speed, so the lock is 35 + (10 - 35) * 0.5
    // = 22.5 degrees.
    return Settings.MaxSteerAngle + (Settings.HighSpeedSteerAngle - Settings.MaxSteerAngle) * speedFactor;
}

float TruckController::KeySteerShare(float kmh) const {
    // A wheel turned by a degrees makes a turn of radius wheelbase / tan(a): v² / radius must
    // stay under the grip.
    float front = 0, rear = 0;
    int fronts = 0, rears = 0;
    for (const AxleSettings& axle : Settings.Axles) {
        (axle.Steered ? front : rear) += axle.Z;
        ++(axle.Steered ? fronts : rears);
    }
    // Mean position of the steered axles less that of the others: 2.6 - (-2.35) = 4.95 m by
    // default. If either kind is absent it is 0, and the keys get the full lock.
    const float wheelbase = fronts && rears ? front / fronts - rear / rears : 0.0f;
    const float v = std::fabs(kmh) / 3.6f;
    const float lock = SteerLock(kmh);
    if (wheelbase <= 0 || lock <= 0 || v < 1) return 1.0f;
    // With the defaults at 60 km/h, v is 16.7 m/s and the angle is atan(4.95 * 4.5 / 278), about
    // 4.6 degrees. The lock there is 16.25 degrees, so a held key reaches about 0.28 of it.
    const float gripAngle = std::atan(wheelbase * Settings.KeySteerGrip / (v * v)) / DegToRad;
    return std::clamp(gripAngle / lock, 0.0f, 1.0f);
}

float TruckController::EngineSoundPitch() const {
    float revs = (Engine.Rpm() - Settings.IdleRpm) / std::max(1.0f, Settings.MaxRpm - Settings.IdleRpm);
    return 0.6f + std::clamp(revs, 0.0f, 1.0f);
}

float TruckController::EngineSoundVolume() const {
    return IsEngineRunning() ? 0.35f + 0.65f * Applied.Throttle : 0.0f;
}

void TruckController::FixedUpdate() {
    if (!Wheels) return;
    float dt = Time::DeltaTime();
    VehicleControls controls = Source == InputSource::Direct ? DirectControls : ReadPlayer();
    // The tap comes after the source is chosen, so it can replace direct controls as well as the
    // player's.
    if (const auto* tap = GetWorld().FindService<ControlsTap>())
        controls = tap->Controls(GetGameObject().Name, controls);
    float kmh = SpeedKmh();
    Engine.Neutral = NeutralGear;
    Applied = ApplyGearbox(controls, kmh, dt);
    float force = Engine.Update(dt, Applied.Throttle, kmh / 3.6f);
    // Has to follow the assignment of Applied above, which carries the raw steer and would
    // overwrite the eased one.
    Applied.Steer = EaseSteer(controls, kmh, dt);
    DriveWheels(Applied, force, kmh);
    // This is the brake after any swap, so in automatic reverse the accelerator brakes the trailer
    // too.
    if (TrailerController* trailer = Trailer()) trailer->SetBrake(Applied.Brake);
}

VehicleControls TruckController::ReadPlayer() {
    World& world = GetWorld();
    auto* keys = world.FindService<DrivingInput>();
    auto* mobile = world.FindService<MobileInput>();
    VehicleControls k = keys ? keys->Read() : VehicleControls{};
    VehicleControls m = mobile ? mobile->Read() : VehicleControls{};
    VehicleControls c;
    c.Throttle = std::max(k.Throttle, m.Throttle);
    c.Brake = std::max(k.Brake, m.Brake);
    c.Handbrake = k.Handbrake || m.Handbrake;
    // With emulated tilt the steer keys lean the virtual device instead of steering.
    bool keysTilt =
        mobile && mobile->Mode == MobileInputMode::Tilt && !mobile->HasTiltSensor && k.SteerIsDigital;
    // Steering is taken whole from one side, not merged like the pedals: a non-zero key steer wins
    // unless the keys are leaning the device.
    const VehicleControls& steer = k.Steer != 0 && !keysTilt ? k : m;
    c.Steer = steer.Steer;
    c.SteerIsDigital = steer.SteerIsDigital;
    return c;
}

VehicleControls TruckController::ApplyGearbox(VehicleControls c, float kmh, float dt) {
    // In these cases the pedals keep their meaning, even in reverse, and no shift is made here.
    if (SemiAutomaticGear || NeutralGear || !Engine.IsRunning()) return c;
    bool stopped = std::fabs(kmh) < StandstillKmh;
    if (Engine.Gear() >= 0) {
        // A single step that fails the test sets the count back to zero, so reverse needs more
        // than a quarter of a second of unbroken braking at a standstill.
        StoppedBraking = stopped && c.Brake > 0.1f && c.Throttle < 0.1f ? StoppedBraking + dt : 0.0f;
        if (StoppedBraking > 0.25f) {
            ShiftToReverse();
            StoppedBraking = 0;
        }
    } else if (stopped && c.Throttle > 0.1f && c.Brake < 0.1f) {
        // The pedals are still as the driver presses them, since the swap comes later; that is how
        // the accelerator can lead out of reverse.
        ShiftToFirstGear();
    }
    // Automatic reverse: the brake pedal drives backwards and the accelerator brakes.
    if (Engine.Gear() == Drivetrain::ReverseGear) std::swap(c.Throttle, c.Brake);
    return c;
}

// SteerNow carries over from step to step; each call moves it towards the target by no more than
// the rate allows and returns it.
float TruckController::EaseSteer(const VehicleControls& controls, float kmh, float dt) {
    float target = std::clamp(controls.Steer, -1.0f, 1.0f);
    // A stick, a wheel or a tilt turns the wheels as fast as the truck's steering allows: a heavier
    // truck's more slowly.
    if (!controls.SteerIsDigital)
        return SteerNow = MoveTowards(SteerNow, target, AnalogSteerShare * Settings.SteerRate * dt);
    target *= KeySteerShare(kmh);
    // Keys ease in, slower the faster the truck goes, and let go a little faster.
    float speedFactor = std::clamp(std::fabs(kmh) / Settings.SteerReferenceKmh, 0.0f, 1.0f);
    // With the defaults at 40 km/h this is 2.2 * (1 - 0.65 * 0.5), about 1.49 per second, or about
    // 2.38 when letting go.
    float rate = Settings.SteerRate * (1.0f - 0.65f * speedFactor);
    // A target on the other side counts as letting go too, even if it lies further from the
    // middle.
    if (std::fabs(target) < std::fabs(SteerNow) || target * SteerNow < 0) rate *= 1.6f;
    return SteerNow = MoveTowards(SteerNow, target, rate * dt);
}

// Works on the pedals after any swap, so in automatic reverse it is the brake pedal that ends the
// hold and the accelerator that brakes.
void TruckController::DriveWheels(const VehicleControls& c, float driveForce, float kmh) {
    float lock = SteerLock(kmh);
    int count = Wheels->WheelCount();
    bool braking = c.Brake > 0.01f;
    float perDriven = DrivenWheels.empty() ? 0.0f : driveForce / static_cast<float>(DrivenWheels.size());
    float rolling =
        Settings.RollingResistance * Settings.Mass * 9.81f / static_cast<float>(std::max(1, count));
    // Stopped with no throttle, the truck holds as on its parking brake, however steep the slope,
    // until the throttle is pressed again: a hold that let go once the truck crept would let it
    // roll away.
    if (c.Throttle > 0)
        Holding = false;
    else if (std::fabs(kmh) < StandstillKmh)
        Holding = true;
    for (int i = 0; i < count; ++i) {
        // OnEnable adds two wheels per axle in the order of Settings.Axles, so wheels 0 and 1
        // belong to axle 0, 2 and 3 to axle 1. Changing either order breaks this lookup.
        const AxleSettings& axle = Settings.Axles[static_cast<size_t>(i / 2)];
        if (axle.Steered) Wheels->SetSteering(i, c.Steer * lock * DegToRad);
        float engine = axle.Driven && !braking ? perDriven : 0.0f;
        Wheels->SetEngineForce(i, engine);
        float brake = braking ? Settings.BrakeForce * c.Brake : (Holding ? Settings.HandbrakeForce : rolling);
        // A light touch of the pedal must not weaken the hold: by default 0.1 of the pedal asks
        // for 900 N, against 20000 N from holding.
        if (braking && Holding) brake = std::max(brake, Settings.HandbrakeForce);
        if (c.Handbrake && !axle.Steered) brake += Settings.HandbrakeForce;
        // A wheel that receives drive gets no brake at all, not even rolling resistance; the
        // undriven wheels keep theirs.
        Wheels->SetBrake(i, engine != 0 ? 0.0f : brake);
    }
}

void TruckController::Update() {
    // Only the truck the on-screen controls point at advances them, so several trucks do not each
    // do so in one frame.
    if (auto* mobile = GetWorld().FindService<MobileInput>(); mobile && mobile->Target() == this) {
        auto* keys = GetWorld().FindService<DrivingInput>();
        bool left = keys && (keys->IsKeyDown(DrivingKey::Left) || keys->IsKeyDown(DrivingKey::A));
        bool right = keys && (keys->IsKeyDown(DrivingKey::Right) || keys->IsKeyDown(DrivingKey::D));
        mobile->Update(Time::UnscaledDeltaTime(), left, right);
    }
    UpdateVisuals();
    if (AudioSource* sound = EngineSound.Get()) {
        sound->Volume = EngineSoundVolume();
        sound->Pitch = EngineSoundPitch();
    }
}

void TruckController::UpdateVisuals() {
    // The lamps come before the wheel check, so they blink even on a truck that has no wheels.
    if (GameObject* lamps = LeftIndicatorLamps.Get()) lamps->SetActive(IndicatorLit(true));
    if (GameObject* lamps = RightIndicatorLamps.Get()) lamps->SetActive(IndicatorLit(false));
    if (!Wheels) return;
    PlaceWheelVisuals(*Wheels, WheelVisuals, GetTransform().Rotation());
}

} // namespace game
