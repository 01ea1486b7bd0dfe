// Time from starting a process to its first frame on screen: the game (its first scene, as a
// player starts it) against a program that only opens a GL window, clears and presents once.
// The two start in turns, so both see the same load of the machine; each run ends when the
// program prints "first frame", and counts only when the game then ended with exit code 0 in the
// scene it was meant to show. Sound is opened as the machine's own setting has it (set
// SDL_AUDIODRIVER to try another). Run under a display (xvfb-run works); for the figures of a
// slow machine pin it to two cores (taskset -c 0,1, and LP_NUM_THREADS=2 for Mesa's llvmpipe).
//   first_frame_bench [--runs 10] [--scene NAME] [--game PATH]

#include "ProcessBench.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double TorcsSeconds = 0.168; // TORCS 1.3.7's first frame on two cores of this machine

// Seconds from the start of the program until it printed its first frame; negative when it
// ended without one, or did not end as it should (`scene`: the scene it must have shown).
double SecondsToFirstFrame(const std::vector<std::string>& command, const std::string& scene) {
    testsupport::ChildProcess run(command);
    const bool shown = run.WaitForLine("first frame", std::chrono::seconds(60));
    const double seconds = run.SecondsSinceStart();
    run.Wait(std::chrono::seconds(60));
    if (!shown) std::fprintf(stderr, "%s printed no first frame\n", command[0].c_str());
    return shown && bench::RanAsMeant(run, scene) ? seconds : -1;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 10;
    std::string scene;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--scene")) scene = argv[i + 1];
    }
    char data[] = "/tmp/first-frame-bench-XXXXXX";
    if (!mkdtemp(data)) return 1;
    std::vector<std::string> game = {bench::ProgramToTime(argc, argv, CARGO_TRUCK_EXE), "--quit-after", "0",
                                     "--data-dir", data};
    if (!scene.empty()) game.insert(game.end(), {"--scene", scene});
    const std::string shows = scene.empty() ? "Loading" : scene;
    const std::vector<std::string> floor = {CLEAR_ONCE_EXE};

    // Warm-up: the page cache, the first saved game.
    if (SecondsToFirstFrame(game, shows) < 0 || SecondsToFirstFrame(floor, "") < 0) return 1;
    std::vector<double> ours, bare, ratios;
    for (int i = 0; i < runs; ++i) {
        double a = SecondsToFirstFrame(game, shows), b = SecondsToFirstFrame(floor, "");
        if (a < 0 || b <= 0) return 1;
        ours.push_back(a);
        bare.push_back(b);
        ratios.push_back(a / b);
    }
    double game_s = bench::Median(ours), floor_s = bench::Median(bare), ratio = bench::Median(ratios);
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    std::printf("first frame, median of %d runs (sound: %s): cargo-truck %.3f s, clear-and-present %.3f s\n",
                runs, driver ? driver : "the machine's own", game_s, floor_s);
    std::printf("cargo-truck / clear-and-present (median of pairs): %.2f (goal: below 1.5) %s\n", ratio,
                ratio < 1.5 ? "ok" : "OVER GOAL");
    std::printf("cargo-truck first frame: %.3f s against TORCS's %.3f s (goal: ahead of it) %s\n", game_s,
                TorcsSeconds, game_s < TorcsSeconds ? "ok" : "OVER GOAL");
    return 0;
}
