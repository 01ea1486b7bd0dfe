/*
 * Plays levels one after another in fresh headless games and judges how each run went. Run walks
 * the list from Runs, Prove times each run on the real clock, and Play takes the game through its
 * phases: menu, level choice, loading, setting off, driving and the outcome's panel. The waits
 * between phases go through FramesUntil, which gives up at a limit in simulated time or on a stop
 * signal, so a stuck run still ends. Play fills a ProvingResult as it goes, and Proved and
 * PrintRow later apply the same limits to it.
 */
#include "app/LevelProver.h"

#include "app/CommandLine.h"
#include "app/DriveTapes.h"
#include "app/StopSignals.h"
#include "core/DataProvider.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "level/GamePlay.h"
#include "level/LevelFile.h"
#include "level/LevelManager.h"
#include "level/PlayUI.h"
#include "level/RouteDriver.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "vehicles/TrailerController.h"
#include "vehicles/TruckController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// Frames of one physics step each: the fewest frames for the game time.
constexpr float FrameSeconds = 0.02f;
// Simulated seconds a run may take to reach the menu, to set off (get in, couple, load the
// cargo) and to show its outcome's panel once the level has ended.
constexpr double MenuSeconds = 60, SetOffSeconds = 180, PanelSeconds = 20;

// Runs frames until the condition holds or the simulated time runs out.
bool FramesUntil(GameApp& game, const std::function<bool()>& condition, double seconds) {
    // The limit counts RealNow, not Now, because the wait for an outcome's panel takes place with
    // the time scale at 0.
    const double until = game.GetWorld().Time.RealNow + seconds;
    // The condition is tested before the limit, so one that already holds runs no frame and one
    // that comes true on the last frame still counts.
    while (!condition()) {
        if (game.GetWorld().Time.RealNow >= until || StopSignals::Received()) return false;
        game.Frame(FrameSeconds);
    }
    return true;
}

bool Shows(const engine::Ref<engine::GameObject>& panel) {
    return panel && panel->ActiveInHierarchy();
}

// The panel the level ended on, as a player sees it; empty while none shows.
std::string PanelOutcome(const game::PlayUI& ui) {
    if (Shows(ui.LevelCompletePanel)) return "completed";
    if (Shows(ui.LevelFailPanel)) return "failed";
    if (Shows(ui.ExtraSecondsPopup) || Shows(ui.TimesUpPanel)) return "time up";
    return "";
}

// Metres from a point to the route's line on the ground plane; the line runs on past both ends,
// so a trailer still behind the start or a truck past the end is measured square to it.
float FromRoute(const std::vector<engine::Vector3>& route, engine::Vector3 p) {
    float best = 1e9f;
    for (size_t k = 1; k < route.size(); ++k) {
        engine::Vector3 a = route[k - 1], b = route[k];
        float dx = b.x - a.x, dz = b.z - a.z;
        // t is where the point falls along the segment, 0 at a and 1 at b; the floor of 1e-6 keeps
        // two equal points from dividing by zero.
        float t = ((p.x - a.x) * dx + (p.z - a.z) * dz) / std::max(dx * dx + dz * dz, 1e-6f);
        // Inner ends are clamped to the segment, the route's two outer ends are not. On a route
        // from (0, 0) to (0, 10) the point (3, -5) gets t = -0.5 and lies 3 m off; clamped to the
        // start it would be 5.8 m.
        t = std::min(t, k + 1 < route.size() ? 1.0f : 1e9f);
        t = std::max(t, k > 1 ? 0.0f : -1e9f);
        best = std::min(best, std::hypot(a.x + t * dx - p.x, a.z + t * dz - p.z));
    }
    return route.size() >= 2 ? best : 0;
}

// The last axle of a vehicle, metres along it (negative behind its origin).
template <class Axles> float LastAxle(const Axles& axles) {
    // Starting from 0 means that a vehicle with no axle behind its origin is measured at the
    // origin; axles at 1.5 and -3 give -3.
    float last = 0;
    for (const auto& axle : axles)
        last = std::min(last, axle.Z);
    return last;
}

// How far off the route's line the truck, its rear axles or its trailer's are now, metres.
float OffRoute() {
    game::GamePlay* play = game::GamePlay::Instance.Get();
    game::LevelManager* level = game::LevelManager::Instance.Get();
    game::TruckController* truck = play ? play->Truck() : nullptr;
    if (!truck || !level) return 0;
    const engine::Transform& t = truck->GetTransform();
    // LastAxle is zero or negative, so the second point lies back along the truck's heading. The
    // larger distance counts, since the tail can be off the line while the origin is on it.
    float off =
        std::max(FromRoute(level->Route, t.Position()),
                 FromRoute(level->Route, t.Position() + t.Forward() * LastAxle(truck->Settings.Axles)));
    if (game::TrailerController* trailer = truck->Trailer()) {
        const engine::Transform& r = trailer->GetTransform();
        off = std::max(
            off, FromRoute(level->Route, r.Position() + r.Forward() * LastAxle(trailer->Settings.Axles)));
    }
    return off;
}

// Each run gets its own store, so no coins, unlocks or progress pass from one run to the next. The
// policy is marked as accepted in advance because no player is there to accept it.
std::shared_ptr<engine::MemoryPreferenceStore> NewPlayer() {
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    store->SetString("IsPrivacyPolicyAccepted", "Yes");
    return store;
}

std::string TruckName(int id) {
    return "Truck" + std::to_string(id);
}

std::string TrailerName(int id) {
    return id > 0 ? "Trailer" + std::to_string(id) : "-";
}

// Drops the game's chatter (info lines) from the table; warnings and errors still show.
struct QuietLog {
    // SetSink hands back the sink it replaces and the destructor restores it, so the quiet lasts
    // as long as this object.
    QuietLog()
        : Before(engine::Log::SetSink([](engine::LogLevel level, const std::string& message) {
              if (level != engine::LogLevel::Info)
                  std::fprintf(stderr, "[%s] %s\n", level == engine::LogLevel::Warning ? "warning" : "error",
                               message.c_str());
          })) {}
    ~QuietLog() { engine::Log::SetSink(Before); }
    engine::Log::Sink Before;
};

// Gives the first reason that applies, in an order that makes the last branch exact: once the
// outcome, the upper share and the parking speed have passed, a run can fail Proved only by its
// lower share. 72 s of a 120 s countdown is 60% and reads as over.
void PrintRow(const ProvingResult& r) {
    std::string note;
    if (r.Outcome != "completed")
        note = "  NOT PROVED: " + r.Outcome;
    else if (r.Share() > LevelProver::MaxShare)
        note = "  NOT PROVED: over " + std::to_string(static_cast<int>(LevelProver::MaxShare * 100)) +
               "% of the countdown";
    else if (r.ParkingSpeed >= LevelProver::ParkedSpeed)
        note = "  NOT PROVED: rolling while parked";
    else if (!r.Proved())
        note = "  NOT PROVED: under " + std::to_string(static_cast<int>(LevelProver::MinShare * 100)) +
               "% of the countdown";
    std::printf("%-10s %-7s %-9s %-14s %7.1f s %5.0f%% %6d s %6.1f m %6.2f m/s%s\n",
                LevelProver::NameOf(r.Run.Pick).c_str(), TruckName(r.Run.Truck).c_str(),
                TrailerName(r.Run.Trailer).c_str(), r.Outcome.c_str(), r.Seconds, r.Share() * 100,
                r.Countdown, r.OffRoute, std::max(r.ParkingSpeed, 0.0f), note.c_str());
    std::fflush(stdout);
}

} // namespace

bool ProvingResult::Proved() const {
    return Outcome == "completed" && Share() >= LevelProver::MinShare && Share() <= LevelProver::MaxShare &&
           ParkingSpeed < LevelProver::ParkedSpeed;
}

int LevelProver::LevelsPerSet(bool offroad) {
    return static_cast<int>((offroad ? game::DataProvider::GetOffroadLevelsDataList()
                                     : game::DataProvider::GetHillLevelsDataList())
                                .size());
}

std::optional<std::vector<LevelPick>> LevelProver::ParseLevels(const std::string& text, std::string& error) {
    std::vector<LevelPick> picks;
    std::stringstream items(text);
    std::string item;
    // Keeps the first mention of a level and its place: hill3,hill gives hill3, then the rest of
    // the set in order.
    auto add = [&picks](LevelPick pick) {
        if (std::find(picks.begin(), picks.end(), pick) == picks.end()) picks.push_back(pick);
    };
    while (std::getline(items, item, ',')) {
        if (item.empty()) continue; // "hill3," names one level
        bool offroad = item.rfind("offroad", 0) == 0;
        bool hill = item.rfind("hill", 0) == 0;
        std::string number = item.substr(offroad ? 7 : hill ? 4 : 0);
        // Two digits at most keep stoi within range; hill100 gives level 0 and is refused, while
        // hill03 means hill3.
        bool digits = !number.empty() && number.size() <= 2 &&
                      number.find_first_not_of("0123456789") == std::string::npos;
        int level = digits ? std::stoi(number) : 0;
        if ((offroad || hill) && number.empty()) {
            for (int n = 1; n <= LevelsPerSet(offroad); ++n)
                add({offroad, n});
        } else if ((offroad || hill) && level >= 1 && level <= LevelsPerSet(offroad)) {
            add({offroad, level});
        } else {
            error = "'" + item + "' is not a level: hill1 to hill" + std::to_string(LevelsPerSet(false)) +
                    ", offroad1 to offroad" + std::to_string(LevelsPerSet(true)) + ", hill or offroad";
            return std::nullopt;
        }
    }
    if (picks.empty()) {
        error = "no level named: give levels such as hill3,offroad12";
        return std::nullopt;
    }
    return picks;
}

void LevelProver::AddOptions(CLI::App& cli, bool& prove, ProvingSettings& settings) {
    cli.add_flag("--prove-levels", prove,
                 "Play levels with the route driver (solo truck 1, and truck 3 with trailer 3) and print how "
                 "much of each countdown they took; fails when a level is not completed in " +
                     std::to_string(static_cast<int>(MinShare * 100)) + "% to " +
                     std::to_string(static_cast<int>(MaxShare * 100)) + "% of it");
    cli.add_option_function<std::string>(
           "--levels",
           [&settings](const std::string& text) {
               std::string error;
               // The check below has already refused bad text by the time this runs, so the empty
               // fallback, which would mean every level, is not taken.
               settings.Levels = ParseLevels(text, error).value_or(std::vector<LevelPick>{});
           },
           "With --prove-levels: the levels to prove, e.g. hill3,offroad12 (default: all 30)")
        ->check(CLI::Validator(
            [](std::string& text) {
                // The validator wants an empty string for valid input and the reason otherwise.
                std::string error;
                return ParseLevels(text, error) ? std::string() : error;
            },
            "LEVELS"))
        ->needs("--prove-levels");
    cli.add_option("--tapes", settings.TapeFolder,
                   "With --prove-levels: the folder for each run's recorded drive (default: proving-tapes)")
        ->check(CommandLine::NotEmpty("a folder"))
        ->needs("--prove-levels");
}

std::string LevelProver::NameOf(const LevelPick& pick) {
    return (pick.Offroad ? "offroad" : "hill") + std::to_string(pick.Level);
}

LevelProver::LevelProver(GameOptions options, ProvingSettings settings)
    : Options(std::move(options)), Settings(std::move(settings)) {
    Options.Headless = true;
    // These options are the base for every run, and the route driver plays those, so a replay
    // passed in is dropped.
    Options.Replay.reset();
}

std::vector<ProvingRun> LevelProver::Runs() const {
    std::vector<LevelPick> levels = Settings.Levels;
    if (levels.empty())
        for (bool offroad : {false, true})
            for (int n = 1; n <= LevelsPerSet(offroad); ++n)
                levels.push_back({offroad, n});
    std::vector<ProvingRun> runs;
    // Each level is played solo and then with the trailer rig, so hill3 alone makes two runs.
    for (const LevelPick& pick : levels) {
        runs.push_back({pick, SoloTruck, 0});
        runs.push_back({pick, HeavyTruck, HeavyTrailer});
    }
    return runs;
}

// Truck and trailer are part of the name so that a level's two runs do not overwrite each other:
// hill3-truck1.tape and hill3-truck3-trailer3.tape. Proving the level again reuses the names.
std::string LevelProver::TapePath(const ProvingRun& run) const {
    std::string name = NameOf(run.Pick) + "-truck" + std::to_string(run.Truck);
    if (run.Trailer > 0) name += "-trailer" + std::to_string(run.Trailer);
    return (std::filesystem::path(Settings.TapeFolder) / (name + ".tape")).string();
}

int LevelProver::Run() {
    std::error_code error;
    // A folder that exists already is no error here. Checking before the first run avoids playing
    // levels whose tapes have nowhere to go.
    std::filesystem::create_directories(Settings.TapeFolder, error);
    if (error || !std::filesystem::is_directory(Settings.TapeFolder)) {
        std::fprintf(stderr, "The tapes cannot be written in %s: %s\n", Settings.TapeFolder.c_str(),
                     error ? error.message().c_str() : "it is not a folder");
        return CommandLine::RefusedExitCode;
    }
    QuietLog quiet;
    std::printf("%-10s %-7s %-9s %-14s %9s %6s %8s %8s %10s\n", "level", "truck", "trailer", "outcome",
                "time", "share", "countdown", "off road", "parking");
    int proved = 0, runs = 0;
    double game = 0, wall = 0;
    std::string firstFailed;
    for (const ProvingRun& run : Runs()) {
        // A signal during a run makes its waits return early, so that run still gets a row before
        // the loop stops here.
        if (StopSignals::Received()) break;
        ProvingResult result = Prove(run);
        PrintRow(result);
        ++runs;
        game += result.GameSeconds;
        wall += result.WallSeconds;
        if (result.Proved())
            ++proved;
        else if (firstFailed.empty())
            firstFailed = result.Tape;
    }
    std::printf("%d of %d runs proved their level; wall time %.1f s for %.0f game seconds: %.0f times real "
                "time (goal: 200 or more)\n",
                proved, runs, wall, game, wall > 0 ? game / wall : 0.0);
    std::printf("tapes in %s", Settings.TapeFolder.c_str());
    if (!firstFailed.empty())
        std::printf("; watch a failed run with: cargo-truck --replay %s", firstFailed.c_str());
    std::printf("\n");
    std::fflush(stdout);
    // With no run played, proved == runs would hold as 0 == 0, so that case is told apart and
    // returns 1.
    return proved == runs && runs > 0 ? 0 : 1;
}

ProvingResult LevelProver::Prove(const ProvingRun& run) const {
    const Clock::time_point start = Clock::now();
    ProvingResult result = Play(run); // the game is gone when it returns: its teardown is timed too
    result.WallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return result;
}

// Every return goes through finish, so the game is shut down however far the run got. The outcome
// starts as the one for an early end and is replaced as later phases are reached.
ProvingResult LevelProver::Play(const ProvingRun& run) const {
    ProvingResult result;
    result.Run = run;
    result.Outcome = "never set off";
    result.Tape = TapePath(run);
    GameOptions options = Options;
    options.Preferences = NewPlayer();
    options.RecordPath = result.Tape;
    GameApp game(options);
    engine::World& world = game.GetWorld();
    auto finish = [&] {
        result.GameSeconds = world.Time.RealNow;
        game.Shutdown(); // writes the tape
        return result;
    };
    auto inMenu = [&world] { return world.ActiveSceneName() == game::SceneNames::MainMenu; };
    if (!game.Start() || !FramesUntil(game, inMenu, MenuSeconds)) return finish();
    game::DrivingTape choice;
    choice.Setup = {{"Offroad", run.Pick.Offroad ? 1 : 0},
                    {"Level", run.Pick.Level},
                    {"Truck", run.Truck},
                    {"Trailer", run.Trailer > 0 ? run.Trailer : 1}};
    std::string refused;
    if (!DriveTapes::ChooseLevel(choice, refused)) return finish();
    game::GameManager& manager = *game::GameManager::Instance();
    result.Countdown =
        (run.Pick.Offroad ? manager.SelectedOffroadLevel : manager.SelectedHillLevel)->TimeSeconds;
    // The game plays its own level in place of a user's that does not load; a proof of that
    // would prove nothing about the user's file.
    if (game::LevelFile::Result own =
            game::LevelFile::Load(game::LevelFile::PathOf(run.Pick.Offroad, run.Pick.Level));
        !own.Level) {
        engine::Log::Error("level not loaded: " + own.Error);
        result.Outcome = "not loaded";
        return finish();
    }
    world.LoadScene(game::SceneNames::GamePlay);
    // The driver is attached to GamePlay's object and the outcome is read from PlayUI, so both
    // must exist first.
    auto built = [] { return game::GamePlay::Instance && game::PlayUI::Instance; };
    if (!FramesUntil(game, built, 5)) {
        result.Outcome = "not loaded";
        return finish();
    }
    game::GamePlay::Instance->GetGameObject().AddComponent<game::RouteDriver>();
    game::PlayUI& ui = *game::PlayUI::Instance;
    // Set off: the countdown starts once the truck is in, coupled and loaded.
    auto setOff = [&] { return ui.IsTimerRunning() || manager.IsGameEnded; };
    if (!FramesUntil(game, setOff, SetOffSeconds)) {
        if (run.Trailer > 0 && !game::GamePlay::Instance->IsTrailerAttached) result.Outcome = "not coupled";
        return finish();
    }
    const double start = world.Time.Now;
    // Drive: every outcome stops the clock (completion, failure, time up).
    int counted = 0;     // parking steps seen so far
    bool joined = false; // the whole rig has come onto the route's line (a trailer waits off it)
    // The condition also takes the measurements, since FramesUntil calls it before each frame and
    // once more after the last.
    auto ended = [&] {
        const float off = OffRoute();
        // Once off has been under 1 m, joined stays true: a trailer waiting 6 m away is ignored,
        // but straying 2.5 m after joining is recorded.
        joined = joined || off < 1.0f;
        if (joined) result.OffRoute = std::max(result.OffRoute, off);
        game::GamePlay* play = game::GamePlay::Instance.Get();
        // Samples the speed each time the count rises above its highest value so far; after 1, 2
        // and a restart the next sample comes at 3. The sign is dropped, so rolling backwards
        // counts too, and 3.6 km/h is the 1 m/s of ParkedSpeed.
        if (play && play->ParkingStayTime > counted) {
            counted = play->ParkingStayTime;
            if (const game::TruckController* truck = play->Truck())
                result.ParkingSpeed = std::max(result.ParkingSpeed, std::fabs(truck->SpeedKmh()) / 3.6f);
        }
        return world.Time.TimeScale == 0;
    };
    // The 60 extra seconds leave room for the countdown to run out by itself, so a 120 s level
    // gets up to 180 s. Whether the limit was hit needs no test here: the panel decides the
    // outcome.
    FramesUntil(game, ended, result.Countdown + 60.0);
    // Taken before the wait for the panel, so that wait is not charged to the drive.
    result.Seconds = world.Time.Now - start;
    result.Outcome = "stuck";
    // The outcome's panel, after its interstitial.
    auto panel = [&ui] { return !PanelOutcome(ui).empty(); };
    FramesUntil(game, panel, PanelSeconds);
    if (std::string outcome = PanelOutcome(ui); !outcome.empty()) result.Outcome = outcome;
    return finish();
}

} // namespace app
