#pragma once
// Plays one chosen level in the headless runner as a player with the route driver would: enters
// it from the menu, lets the driver play it (to the parking zone, or along the road into the
// first water beside it, to fail it) and prints a line once the outcome's progress is saved:
// "completed hill2 at 80.00 s: reward 250 coins" or "skipped hill3 at 95.00 s". Kill tests count
// those lines as confirmed.

#include "app/LevelProver.h"

#include <optional>
#include <string>

namespace app {

class GameApp;

struct DriveSettings {
    LevelPick Level;
    bool IntoWater = false; // drive into the level's first water zone instead of parking
};

class LevelDrive {
public:
    explicit LevelDrive(DriveSettings settings) : Settings(settings) {}

    // Reads "hill2" or "offroad5"; nullopt, with the reason in error, for anything else.
    static std::optional<LevelPick> ParseLevel(const std::string& text, std::string& error);

    // Called before every frame: moves the drive on and prints its outcome once it is saved.
    void Step(GameApp& game);
    // Prints an outcome that the exit's save has just made whole.
    void ConfirmAtExit(GameApp& game);

private:
    enum class Stage { WaitForMenu, WaitForLevel, Driving, Saving, Done };
    void Enter(GameApp& game);
    void AddDriver(GameApp& game);
    void Watch(GameApp& game);
    void Confirm();

    DriveSettings Settings;
    Stage Current = Stage::WaitForMenu;
    int CoinsAtStart = 0;
    std::string Outcome; // the line to print once the save holds it
};

} // namespace app
