#pragma once
// The game's named constants: preference keys, key suffixes and the starting balance.

#include <string>

namespace game {

class GameUtils {
public:
    static constexpr const char* TAG_CONTROL_TYPE = "ControlType";
    static constexpr const char* TAG_CONTROL_SIDE = "ControlSide";
    static constexpr const char* TAG_GRAPHICS = "Graphics";
    static constexpr const char* TAG_SOUND = "GameSound";
    static constexpr const char* TAG_CURRENCY = "Currency";
    static constexpr const char* SELECTED_TRUCK = "SelectedTruck";
    static constexpr const char* SELECTED_TRAILER = "SelectedTrailer";
    static constexpr const char* TAG_IS_LOCKED = "IsLocked";
    static constexpr const char* TAG_IS_PASSED = "IsPassed";
    static constexpr int START_CURRENCY = 100;

    // A record's locked key: its Name followed by "IsLocked" (int, 0 = unlocked, default 1).
    static std::string LockedKey(const std::string& name) { return name + TAG_IS_LOCKED; }
    // A level's passed key: its Name followed by "IsPassed" (int, 1 = finished or skipped).
    static std::string PassedKey(const std::string& name) { return name + TAG_IS_PASSED; }
};

} // namespace game
