// Peak memory of the game driving on the test track for a few seconds, against a program that
// only opens a GL window, clears and presents once (what the window and the GL driver take
// before the game adds anything), in turns in the same run. Run under a display.
//   play_memory_bench [--runs 3] [--seconds 8] [--scene TestTrack]

#include "ChildProcess.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    int runs = 3;
    std::string seconds = "8", scene = "TestTrack";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--seconds")) seconds = argv[i + 1];
        if (!std::strcmp(argv[i], "--scene")) scene = argv[i + 1];
    }
    char data[] = "/tmp/play-memory-bench-XXXXXX";
    if (!mkdtemp(data)) return 1;
    const std::vector<std::string> game = {CARGO_TRUCK_EXE, "--scene", scene,        "--run-in-background",
                                           "--quit-after",  seconds,   "--data-dir", data};
    const std::vector<std::string> floor = {CLEAR_ONCE_EXE};
    std::vector<long> ours, bare;
    for (int i = 0; i < runs; ++i) {
        bench::ChildRun a = bench::RunChild(game), b = bench::RunChild(floor);
        if (!a.Started || !b.Started || a.PeakKilobytes <= 0) {
            std::fprintf(stderr, "a program did not run (is there a display?)\n");
            return 1;
        }
        ours.push_back(a.PeakKilobytes);
        bare.push_back(b.PeakKilobytes);
    }
    double game_mb = static_cast<double>(bench::Median(ours)) / 1024,
           floor_mb = static_cast<double>(bench::Median(bare)) / 1024;
    std::printf(
        "peak memory, median of %d runs: %s for %s s %.1f MB, clear-and-present %.1f MB (ratio %.2f)\n", runs,
        scene.c_str(), seconds.c_str(), game_mb, floor_mb, game_mb / floor_mb);
    std::printf("peak memory in play: %.1f MB (goal: below 150 MB) %s\n", game_mb,
                game_mb < 150 ? "ok" : "OVER GOAL");
    return 0;
}
