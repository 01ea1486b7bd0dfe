#pragma once
// What a recorded drive holds: the seed and the level it started with, the length of every
// frame, the controls each truck read in every physics step, and the presses made on the way
// (buttons, dashboard, gear lever). Written as plain text, one record a line, and read back with
// every line checked: a damaged or hostile file is refused with the line and the reason.

#include "vehicles/VehicleControls.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// The controls one truck read in one physics step; steps not listed read no controls at all.
struct TapeControls {
    long Step = 0; // physics steps since the recording began
    std::string Truck;
    VehicleControls Controls;
};

// Something pressed on the way. In a physics step it is stamped with that step, else with the
// number of frames run before it.
struct TapeEvent {
    enum class Kind { Press, Call, Dashboard, Gear };
    Kind What = Kind::Press;
    bool InStep = false;
    long At = 0;
    std::string Name; // the button's object name, or the dashboard button's name
    float Value = 0;  // the gear lever's value
};

struct DrivingTape {
    std::uint32_t Seed = 0;
    // The choices the recorded level was entered with, by name (e.g. "Level" 3).
    std::vector<std::pair<std::string, int>> Setup;
    std::vector<float> FrameSeconds; // real seconds of every recorded frame, in order
    std::vector<TapeControls> Controls;
    std::vector<TapeEvent> Events;
    long Steps = 0;      // physics steps run in the recorded frames
    std::string EndHash; // the state hash after the last frame, 16 hex digits

    // The largest file, and the most frames, the reader accepts. A drive records about 5 kB a
    // second (a controls line each physics step, a frame line each frame), so 64 MB holds
    // hours of driving; the reader holds a tape once, as what it records.
    static constexpr long MaxBytes = 64L * 1024 * 1024;
    static constexpr long MaxFrames = 10'000'000;

    // Writes the tape; false, with the reason in error and no file left, when it cannot.
    bool Write(const std::string& path, std::string& error) const;
    // Reads a tape; nullopt, with "file:line: reason" in error, when it is not a whole, valid one.
    static std::optional<DrivingTape> Read(const std::string& path, std::string& error);
    // Reads a tape from its text; error then carries "line N: reason".
    static std::optional<DrivingTape> Parse(const std::string& text, std::string& error);
    std::string ToText() const;
};

} // namespace game
