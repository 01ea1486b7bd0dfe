/*
 * Turns throttle and road speed into engine revs and a signed wheel force, one step at a time.
 * Update first runs down the shift timer, then sets the revs, from the wheels when a gear drives
 * or from the pedal when it does not, and lets AutoShift judge those fresh revs before it works
 * out the force. Gear changes go through ShiftTo, so manual and automatic ones alike cut the drive
 * and restart the wait.
 */
#include "vehicles/Drivetrain.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {
constexpr float RadPerSecToRpm = 60.0f / (2.0f * 3.14159265358979f);
constexpr float FreeRevRate = 2500.0f; // rpm per second the unloaded engine follows the pedal
} // namespace

Drivetrain::Drivetrain(const TruckSettings& settings) : Settings(settings) {}

void Drivetrain::StartEngine() {
    if (Running) return;
    Running = true;
    EngineRpm = Settings.IdleRpm;
}

void Drivetrain::StopEngine() {
    Running = false;
    EngineRpm = 0;
}

void Drivetrain::ShiftTo(int gear) {
    gear = std::clamp(gear, ReverseGear, ForwardGearCount() - 1);
    if (gear == CurrentGear) return;
    CurrentGear = gear;
    ShiftLeft = Settings.ShiftSeconds;
    SinceShift = 0;
}

float Drivetrain::Ratio() const {
    float gear = CurrentGear == ReverseGear ? Settings.ReverseRatio
                                            : Settings.GearRatios[static_cast<size_t>(CurrentGear)];
    return gear * Settings.FinalDrive;
}

float Drivetrain::TorqueAt(float rpm) const {
    // Torque climbs in a straight line from 70% at idle to full at the peak, then falls along a
    // square curve to 65% at MaxRpm; halfway down it is still 1 - 0.35 * 0.25, about 91%.
    if (rpm <= Settings.PeakTorqueRpm) {
        float t = std::clamp(
            (rpm - Settings.IdleRpm) / std::max(1.0f, Settings.PeakTorqueRpm - Settings.IdleRpm), 0.0f, 1.0f);
        return Settings.MaxTorque * (0.7f + 0.3f * t);
    }
    float t =
        std::clamp((rpm - Settings.PeakTorqueRpm) / std::max(1.0f, Settings.MaxRpm - Settings.PeakTorqueRpm),
                   0.0f, 1.0f);
    return Settings.MaxTorque * (1.0f - 0.35f * t * t);
}

float Drivetrain::PeakForce() const {
    return Settings.MaxTorque * Settings.GearRatios.front() * Settings.FinalDrive * Settings.Efficiency /
           Settings.WheelRadius;
}

void Drivetrain::AutoShift(float dt) {
    SinceShift += dt;
    // SinceShift restarts at zero in ShiftTo, so after any change the next automatic one waits the
    // shift time plus 0.7 s. Reverse and neutral hold their gear.
    if (CurrentGear < 0 || Neutral || SinceShift < Settings.ShiftSeconds + 0.7f) return;
    if (EngineRpm > Settings.UpshiftRpm && CurrentGear + 1 < ForwardGearCount())
        ShiftTo(CurrentGear + 1);
    else if (EngineRpm < Settings.DownshiftRpm && CurrentGear > 0)
        ShiftTo(CurrentGear - 1);
}

float Drivetrain::Update(float dt, float throttle, float forwardSpeed) {
    throttle = std::clamp(throttle, 0.0f, 1.0f);
    ShiftLeft = std::max(0.0f, ShiftLeft - dt);
    if (!Running) {
        EngineRpm = 0;
        return 0;
    }
    float wheelRpm = std::fabs(forwardSpeed) / Settings.WheelRadius * RadPerSecToRpm;
    bool engaged = !Neutral && !IsShifting();
    if (engaged) {
        // Below idle the clutch slips, so the engine keeps its idle speed.
        EngineRpm = std::max(Settings.IdleRpm, wheelRpm * Ratio());
    } else {
        float target = Settings.IdleRpm + throttle * (Settings.MaxRpm - Settings.IdleRpm);
        float step = FreeRevRate * dt;
        // At dt 0.02 a step is 50 rpm; the last one lands on the target instead of swinging round
        // it.
        EngineRpm = std::fabs(target - EngineRpm) <= step
                        ? target
                        : EngineRpm + std::copysign(step, target - EngineRpm);
    }
    AutoShift(dt);
    if (!engaged || throttle <= 0 || EngineRpm >= Settings.MaxRpm) return 0;
    // The speed keeps its sign, so a truck rolling backwards in a forward gear does not meet the
    // top-speed limit.
    float kmh = forwardSpeed * 3.6f;
    bool reverse = CurrentGear == ReverseGear;
    if ((!reverse && kmh >= Settings.MaxSpeedKmh) || (reverse && -kmh >= Settings.ReverseMaxSpeedKmh))
        return 0;
    float force = TorqueAt(EngineRpm) * throttle * Ratio() * Settings.Efficiency / Settings.WheelRadius;
    return reverse ? -force : force;
}

} // namespace game
