#pragma once
// Runs the game without window or sound on a simulated clock: prints a line for every scene it
// enters, presses buttons by name as a player would, and ends after the simulated time, when
// the game quits, or on SIGINT, SIGTERM or SIGHUP, saving the game each way.

#include "app/GameApp.h"
#include "app/LevelDrive.h"

#include <deque>
#include <optional>
#include <string>

namespace app {

struct HeadlessSettings {
    double Seconds = 30;                // simulated seconds to run; 0: until the game quits
    double FramesPerSecond = 60;        // simulated frames a second
    std::deque<std::string> Presses;    // buttons to press by object name, in order, each once it shows
    double PressAfter = 0;              // simulated seconds before the first press
    double PressGap = 0;                // simulated seconds from one press to the next
    std::optional<DriveSettings> Drive; // a level to enter from the menu and play with the route driver
    // Kill tests: SIGKILL right after this commit of the saved game reaches its file (1: the
    // first); 0: never.
    int KillAtCommit = 0;
};

class HeadlessRunner {
public:
    HeadlessRunner(GameOptions options, HeadlessSettings settings);

    // Runs to the end; returns the exit code: 0, or 2 when the start scene does not exist. A
    // replay runs until its tape ends and returns 1 when it ends in another state.
    int Run();
    // After a replay: prints both hashes; 0 when they agree, else 1.
    static int ReportReplay(const GameApp& game);

private:
    void PressWhenReady();
    bool KeepRunning() const;
    void KillAfterCommit(int commit);

    GameApp Game;
    HeadlessSettings Settings;
    std::optional<LevelDrive> Drive;
    std::optional<std::string> Unconfirmed; // pressed, but what it stored is not saved yet
    double PressedAt = 0;                   // real seconds
};

} // namespace app
