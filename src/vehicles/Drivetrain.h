#pragma once
// A truck's engine and gearbox: from the throttle and the road speed to the engine's revs and
// the drive force at the wheels. Forward gears change by themselves at the shift points; the
// reverse gear and neutral are chosen from outside.

#include "vehicles/TruckSettings.h"

namespace game {

class Drivetrain {
public:
    static constexpr int ReverseGear = -1;

    explicit Drivetrain(const TruckSettings& settings = {});

    void StartEngine();
    void StopEngine();
    bool IsRunning() const { return Running; }

    int Gear() const { return CurrentGear; } // -1 reverse, 0 first forward gear ...
    int ForwardGearCount() const { return static_cast<int>(Settings.GearRatios.size()); }
    // Engages a gear; the drive is cut for the shift time. Engaging the current gear does nothing.
    void ShiftTo(int gear);
    bool IsShifting() const { return ShiftLeft > 0; }
    bool Neutral = false;

    // Advances the engine by dt seconds; forwardSpeed in m/s along the truck (negative
    // backwards). Returns the total drive force at the wheels in newtons, negative in reverse.
    float Update(float dt, float throttle, float forwardSpeed);
    float Rpm() const { return EngineRpm; }
    float TorqueAt(float rpm) const; // N m at full throttle
    // The largest drive force the first gear can give, N: for bounds in tests and tuning.
    float PeakForce() const;

private:
    float Ratio() const;
    void AutoShift(float dt);

    TruckSettings Settings;
    bool Running = false;
    int CurrentGear = 0;
    float ShiftLeft = 0;   // seconds until the engaged gear drives
    float SinceShift = 10; // seconds since the last change, against hunting between gears
    float EngineRpm = 0;
};

} // namespace game
