#pragma once
// Keyboard and gamepad driving state on the desktop, fed by the window backend through plain
// setters and read by the truck each physics step. Arrows or WASD drive, space brakes; a
// gamepad's stick steers and its triggers drive and brake. A world service.

#include "vehicles/VehicleControls.h"

namespace game {

enum class DrivingKey { Up, Down, Left, Right, W, A, S, D, Space };

class DrivingInput {
public:
    void SetKey(DrivingKey key, bool down);
    bool IsKeyDown(DrivingKey key) const;
    void SetGamepadConnected(bool connected);
    bool IsGamepadConnected() const { return Gamepad; }
    void SetGamepadSteer(float stick);      // -1..1, left to right
    void SetGamepadThrottle(float trigger); // 0..1
    void SetGamepadBrake(float trigger);    // 0..1
    void SetGamepadHandbrake(bool down);
    // Lets go of everything, as when the window loses focus.
    void ReleaseAll();

    // The controls asked for right now; keys win over the gamepad where both speak.
    VehicleControls Read() const;

    static constexpr float StickDeadZone = 0.12f;

private:
    bool Keys[9]{};
    bool Gamepad = false;
    float PadSteer = 0, PadThrottle = 0, PadBrake = 0;
    bool PadHandbrake = false;
};

} // namespace game
