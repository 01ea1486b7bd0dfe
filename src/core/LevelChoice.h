#pragma once
// What the player chose to play: the set, the level and the vehicles, as catalogue numbers.
// The menu hands it over through the game manager; the level scene reads it once when it is
// built and passes it on.

namespace game {

struct LevelChoice {
    bool Offroad = false;
    int Level = 1;   // 1-based level number in its set
    int Truck = 1;   // 1-based truck number
    int Trailer = 0; // 1-based trailer number; 0 when the truck pulls none

    // The level's place in its set's lists.
    int LevelIndex() const { return Level - 1; }
    int TruckIndex() const { return Truck - 1; }
    // The trailer's place in its list; -1 when the truck pulls none.
    int TrailerIndex() const { return Trailer - 1; }
    // Trucks 1 and 2 carry their cargo on their own bed; the others pull a trailer.
    bool TruckPullsTrailer() const { return Truck > 2; }
};

} // namespace game
