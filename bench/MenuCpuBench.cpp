// Processor time the game takes while it shows the main menu and nobody touches anything: CPU
// seconds per wall second of a window of a few seconds once the menu has settled, with the
// default frame cap, and uncapped (--fps-cap 0) in turns in the same run. The game starts as a
// player starts it (the loading screen, on a saved game that has given consent) and each run
// counts only when the menu showed and the program ended with exit code 0. Run under a display
// (xvfb-run works); for the figures of a slow machine pin it to two cores (taskset -c 0,1, and
// LP_NUM_THREADS=2 for Mesa's llvmpipe).
//   menu_cpu_bench [--runs 3] [--seconds 5] [--game PATH]

#include "ProcessBench.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;

// A saved game in `folder` that has given consent, made by the headless game pressing accept.
bool GiveConsent(const std::string& folder) {
    testsupport::ChildProcess run({CARGO_TRUCK_HEADLESS_EXE, "--data-dir", folder, "--ads", "off", "--press",
                                   "PrivacyAcceptButton", "--seconds", "10"});
    const bool pressed = run.WaitForLine("pressed PrivacyAcceptButton", std::chrono::seconds(60));
    run.Wait();
    if (!pressed) std::fprintf(stderr, "consent could not be given: %s\n", run.Transcript().c_str());
    return pressed;
}

// CPU seconds per wall second of the settled menu; negative when the run did not measure it.
double MenuLoad(const std::vector<std::string>& command, double settleSeconds, double seconds) {
    testsupport::ChildProcess run(command);
    if (!run.WaitForLine("scene MainMenu at", std::chrono::seconds(60))) {
        run.Wait(std::chrono::seconds(5));
        bench::RanAsMeant(run, "MainMenu");
        return -1;
    }
    run.ReadFor(milliseconds(static_cast<long>(settleSeconds * 1000)));
    const double cpuStart = run.CpuSecondsNow(), wallStart = run.SecondsSinceStart();
    const bool alive = run.ReadFor(milliseconds(static_cast<long>(seconds * 1000)));
    const double cpuEnd = run.CpuSecondsNow(), wallEnd = run.SecondsSinceStart();
    run.Signal(SIGTERM);
    run.Wait(std::chrono::seconds(30));
    if (!alive || cpuStart < 0 || cpuEnd < 0 || !bench::RanAsMeant(run, "MainMenu")) return -1;
    return (cpuEnd - cpuStart) / (wallEnd - wallStart);
}

} // namespace

int main(int argc, char** argv) {
    int runs = 3;
    double seconds = 5, settle = 4;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--seconds")) seconds = std::max(1.0, std::atof(argv[i + 1]));
    }
    const std::string game = bench::ProgramToTime(argc, argv, CARGO_TRUCK_EXE);
    char data[] = "/tmp/menu-cpu-bench-XXXXXX";
    if (!mkdtemp(data) || !GiveConsent(data)) return 1;
    // A benchmark has no window manager to give it the focus: running in the background stands in.
    std::vector<std::string> capped = {game, "--run-in-background", "--data-dir", data};
    std::vector<std::string> uncapped = capped;
    uncapped.insert(uncapped.end(), {"--fps-cap", "0"});
    std::vector<double> cappedLoad, uncappedLoad;
    for (int i = 0; i < runs; ++i)
        for (auto* command : {&capped, &uncapped}) {
            double load = MenuLoad(*command, settle, seconds);
            if (load < 0) return 1;
            (command == &capped ? cappedLoad : uncappedLoad).push_back(load);
        }
    double load = bench::Median(cappedLoad), free = bench::Median(uncappedLoad);
    std::printf(
        "main menu left alone, %.0f s after %.0f s to settle, median of %d runs: CPU seconds per wall "
        "second %.2f with the default cap, %.2f uncapped\n",
        seconds, settle, runs, load, free);
    std::printf("idle menu: %.2f cores (goal: below 0.3) %s\n", load, load < 0.3 ? "ok" : "OVER GOAL");
    return 0;
}
