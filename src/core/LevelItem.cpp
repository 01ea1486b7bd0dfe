/*
 * Builds a level record from its catalogue values, moving the name in.
 */
#include "core/LevelItem.h"

namespace game {

LevelItem::LevelItem(int id, std::string name, bool isLocked, int earnedStars, int timeSeconds)
    : Id(id), Name(std::move(name)), IsLocked(isLocked), EarnedStars(earnedStars), TimeSeconds(timeSeconds) {}

} // namespace game
