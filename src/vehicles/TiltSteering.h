#pragma once
// Steering by tilting the device: the sideways tilt, from the accelerometer on a phone. The
// desktop has none, so it is emulated: held left or right keys lean the virtual device, which
// rights itself when they are let go.

namespace game {

class TiltSteering {
public:
    float MaxTilt = 30.0f;   // degrees of tilt for full lock
    float LeanSpeed = 60.0f; // degrees per second while emulating

    // A real sensor reading, degrees, positive to the right.
    void SetDeviceTilt(float degrees);
    // Desktop emulation for one frame of real seconds.
    void Emulate(bool left, bool right, float seconds);
    float TiltDegrees() const { return Tilt; }
    float Steer() const; // -1..1

private:
    float Tilt = 0;
};

} // namespace game
