// Processor time the game takes while it shows the main menu, focused, for a few seconds: CPU
// seconds per wall second with the default frame cap, and uncapped (--fps-cap 0) in turns in the
// same run. Run under a display (xvfb-run works); for the figures of a slow machine pin it to two
// cores (taskset -c 0,1, and LP_NUM_THREADS=2 for Mesa's llvmpipe).
//   menu_cpu_bench [--runs 3] [--seconds 5]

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
    std::string seconds = "5";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--seconds")) seconds = argv[i + 1];
    }
    char data[] = "/tmp/menu-cpu-bench-XXXXXX";
    if (!mkdtemp(data)) return 1;
    // A benchmark has no window manager to give it the focus: running in the background stands in.
    std::vector<std::string> capped = {CARGO_TRUCK_EXE, "--scene", "MainMenu",   "--run-in-background",
                                       "--quit-after",  seconds,   "--data-dir", data};
    std::vector<std::string> uncapped = capped;
    uncapped.insert(uncapped.end(), {"--fps-cap", "0"});
    std::vector<double> cappedLoad, uncappedLoad;
    for (int i = 0; i < runs; ++i)
        for (auto* command : {&capped, &uncapped}) {
            bench::ChildRun run = bench::RunChild(*command);
            if (!run.Started || run.WallSeconds <= 0) {
                std::fprintf(stderr, "the game did not run (is there a display?)\n");
                return 1;
            }
            (command == &capped ? cappedLoad : uncappedLoad).push_back(run.CpuSeconds / run.WallSeconds);
        }
    double load = bench::Median(cappedLoad), free = bench::Median(uncappedLoad);
    std::printf("main menu, %s s, median of %d runs: CPU seconds per wall second %.2f with the default cap, "
                "%.2f uncapped\n",
                seconds.c_str(), runs, load, free);
    std::printf("default cap: %.2f cores (goal: at most 1 on 2 cores) %s\n", load,
                load <= 1 ? "ok" : "OVER GOAL");
    return 0;
}
