// Peak memory of the game driving on the test track for a few seconds, against a program that
// only opens a GL window, clears and presents once (what the window and the GL driver take
// before the game adds anything), in turns in the same run; a run counts only when the game ended
// with exit code 0 in the scene it was meant to measure. Run under a display.
//   play_memory_bench [--runs 3] [--seconds 8] [--scene TestTrack] [--game PATH]

#include "ProcessBench.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The largest resident set of the run in kilobytes; 0 when it did not run as meant.
long PeakKilobytes(const std::vector<std::string>& command, const std::string& scene) {
    testsupport::ChildProcess run(command);
    run.Wait(std::chrono::seconds(300));
    return bench::RanAsMeant(run, scene) ? run.PeakKilobytes() : 0;
}

} // namespace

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
    const std::vector<std::string> game = {bench::ProgramToTime(argc, argv, CARGO_TRUCK_EXE),
                                           "--scene",
                                           scene,
                                           "--run-in-background",
                                           "--quit-after",
                                           seconds,
                                           "--data-dir",
                                           data};
    const std::vector<std::string> floor = {CLEAR_ONCE_EXE};
    std::vector<long> ours, bare;
    for (int i = 0; i < runs; ++i) {
        long a = PeakKilobytes(game, scene), b = PeakKilobytes(floor, "");
        if (a <= 0 || b <= 0) return 1;
        ours.push_back(a);
        bare.push_back(b);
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
