#pragma once
// An on-screen button held down to act: accelerator, brake or a steer arrow. Pointer down
// presses it, pointer up releases it.

namespace game {

class PedalButton {
public:
    void PointerDown() { Held = true; }
    void PointerUp() { Held = false; }
    bool IsPressed() const { return Held; }
    float Value() const { return Held ? 1.0f : 0.0f; }

private:
    bool Held = false;
};

} // namespace game
