#pragma once
// Proves levels: plays each chosen level headless on the simulated clock with the route driver,
// once with the solo truck a new player has and once with the weakest trailer combination,
// records every run's tape and prints a table of the outcomes against the level's countdown.
// A level not completed, or completed in less than MinShare or more than MaxShare of its
// countdown (too easy a route or too hard a one), or with the truck still rolling while the
// parking count ran, fails the proof.

#include "app/GameApp.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

namespace app {

// A level of a set: offroad or hill, 1-based number.
struct LevelPick {
    bool Offroad = false;
    int Level = 1;
    bool operator==(const LevelPick&) const = default;
};

// One proving run: a level, a truck (Id) and the trailer it pulls (Id; 0 for a solo truck).
struct ProvingRun {
    LevelPick Pick;
    int Truck = 1;
    int Trailer = 0;
};

struct ProvingResult {
    ProvingRun Run;
    std::string Outcome;    // "completed", "failed", "time up" or "never set off"
    double Seconds = 0;     // game seconds from the countdown's start to the outcome
    int Countdown = 0;      // the level's countdown, seconds
    double GameSeconds = 0; // simulated seconds of the whole run, the menu included
    // The farthest the truck's or its trailer's last axle strayed from the route's line while
    // the countdown ran, once the whole rig had come onto it (the trailer waits off the route),
    // metres: above half the road's width, a wheel left the road.
    float OffRoute = 0;
    // The fastest the truck moved while the parking count ran, m/s: parked, it stands (under
    // ParkedSpeed); rolling through the bay is no parking. Negative while the count never ran.
    float ParkingSpeed = -1;
    double WallSeconds = 0; // real seconds the run took
    std::string Tape;       // the run's recording
    double Share() const { return Countdown > 0 ? Seconds / Countdown : 0; }
    bool Proved() const;
};

struct ProvingSettings {
    std::vector<LevelPick> Levels; // empty: all 30, hill first
    std::string TapeFolder = "proving-tapes";
};

class LevelProver {
public:
    // The most of its countdown a proving run may take.
    // The share of its countdown a proving run must take: the route driver drives as a perfect
    // player, so a player who knows the route needs about twice that.
    static constexpr double MinShare = 0.35, MaxShare = 0.55;
    // m/s: the most a parked truck may move while the parking count runs.
    static constexpr float ParkedSpeed = 1.0f;
    // The solo truck a new player has, and the trailer truck with the least engine per tonne
    // when it pulls the heaviest trailer (truck 3: 1300 Nm for 7 t, with trailer 3's 8 t).
    static constexpr int SoloTruck = 1, HeavyTruck = 3, HeavyTrailer = 3;
    // The number of levels in the hill or offroad set, from the catalogue.
    static int LevelsPerSet(bool offroad);

    // Reads a list such as "hill3,offroad12" ("hill" or "offroad" alone: the whole set); nullopt,
    // with the reason in error, for anything else.
    static std::optional<std::vector<LevelPick>> ParseLevels(const std::string& text, std::string& error);
    // Adds --prove-levels, --levels and --tapes to a program's command line.
    static void AddOptions(CLI::App& cli, bool& prove, ProvingSettings& settings);
    // "hill3", "offroad12".
    static std::string NameOf(const LevelPick& pick);

    LevelProver(GameOptions options, ProvingSettings settings);
    // Plays every run, printing each row as it ends and a summary; returns 0 when every level
    // is proved, 1 when one is not, 2 when the tape folder cannot be made.
    int Run();
    // Plays one run to its outcome and writes its tape.
    ProvingResult Prove(const ProvingRun& run) const;

private:
    ProvingResult Play(const ProvingRun& run) const;
    std::vector<ProvingRun> Runs() const;
    std::string TapePath(const ProvingRun& run) const;

    GameOptions Options;
    ProvingSettings Settings;
};

} // namespace app
