#pragma once
// A level of the hill or offroad set: its number, name (the prefix of its saved keys), lock
// state, countdown and look.

#include "platform/engine/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

// How a level looks: green day, snow, rain or night (the headlights matter).
enum class LevelLook { GreenDay = 0, Snow = 1, Rain = 2, Night = 3 };

class LevelItem : public engine::Object {
public:
    LevelItem() = default;
    LevelItem(int id, std::string name, bool isLocked, int earnedStars, int timeSeconds);

    int Id = 0; // 1-based level number; the record sits at index Id - 1 of its list
    std::string Name;
    bool IsLocked = false;
    int EarnedStars = 0; // kept for the record layout; nothing reads or changes it
    int TimeSeconds = 0; // the level's countdown
    LevelLook Look = LevelLook::GreenDay;
};

// A catalogue: the records in Id order, owned by the list.
using LevelItemList = std::vector<std::unique_ptr<LevelItem>>;

} // namespace game
