// Time from starting a process to its first frame on screen: the game (its first scene, as a
// player starts it) against a program that only opens a GL window, clears and presents once.
// The two start in turns, so both see the same load of the machine; each run ends when the
// program prints "first frame". Run under a display (xvfb-run works); for the figures of a slow
// machine pin it to two cores (taskset -c 0,1, and LP_NUM_THREADS=2 for Mesa's llvmpipe).
//   first_frame_bench [--runs 10] [--scene NAME]

#include "ChildProcess.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Seconds from the start of the program until it printed its first frame; negative when it
// ended without one.
double SecondsToFirstFrame(const std::vector<std::string>& command) {
    bench::ChildRun run =
        bench::RunChild(command, [](const std::string& line) { return line.rfind("first frame", 0) == 0; });
    return run.MarkSeconds;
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
    std::vector<std::string> game = {CARGO_TRUCK_EXE, "--quit-after", "0", "--data-dir", data};
    if (!scene.empty()) game.insert(game.end(), {"--scene", scene});
    const std::vector<std::string> floor = {CLEAR_ONCE_EXE};

    SecondsToFirstFrame(game); // warm-up: the page cache, the first saved game
    SecondsToFirstFrame(floor);
    std::vector<double> ours, bare, ratios;
    for (int i = 0; i < runs; ++i) {
        double a = SecondsToFirstFrame(game), b = SecondsToFirstFrame(floor);
        if (a < 0 || b <= 0) {
            std::fprintf(stderr, "a program ended without its first frame (is there a display?)\n");
            return 1;
        }
        ours.push_back(a);
        bare.push_back(b);
        ratios.push_back(a / b);
    }
    double game_s = bench::Median(ours), floor_s = bench::Median(bare), ratio = bench::Median(ratios);
    std::printf("first frame, median of %d runs: cargo-truck %.3f s, clear-and-present %.3f s\n", runs,
                game_s, floor_s);
    std::printf("cargo-truck / clear-and-present (median of pairs): %.2f (goal: below 2) %s\n", ratio,
                ratio < 2 ? "ok" : "OVER GOAL");
    std::printf("cargo-truck first frame: %.3f s (goal: below 0.2 s on 2 cores) %s\n", game_s,
                game_s < 0.2 ? "ok" : "OVER GOAL");
    return 0;
}
