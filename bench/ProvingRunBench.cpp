// The whole proving run as CI and a designer start it: `cargo-truck-headless --prove-levels`
// over all 30 levels with both truck classes, timed from the process's start to its end (start-up,
// every level's build and teardown included). The simulated seconds are the program's own sum over
// its runs; the speed is simulated time against the process's wall time, measured in the same run,
// against the goal of 200 times real time. Build it in the release preset, as the program it times.
//   proving_run_bench [--runs 1] [--levels hill3,offroad12]

#include "ProcessBench.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double SpeedGoal = 200; // simulated seconds per wall second

// What one proving run printed in its summary line, and what the system counted for it.
struct Measured {
    double WallSeconds = 0, CpuSeconds = 0;
    long PeakKilobytes = 0;
    int Proved = 0, Runs = 0;
    double InsideWall = 0; // the program's own wall time over its runs, start-up left out
    double Simulated = 0;  // game seconds over all its runs
    bool Read = false;
    double Speed() const { return WallSeconds > 0 ? Simulated / WallSeconds : 0; }
};

Measured ProvingRun(const std::vector<std::string>& command) {
    Measured m;
    testsupport::ChildProcess run(command);
    // "60 of 60 runs proved their level; wall time 19.9 s for 7311 game seconds: ..."
    while (run.WaitForLine("", std::chrono::seconds(3600)))
        if (std::sscanf(run.MatchedLine().c_str(),
                        "%d of %d runs proved their level; wall time %lf s for %lf game seconds", &m.Proved,
                        &m.Runs, &m.InsideWall, &m.Simulated) == 4)
            m.Read = true;
    run.Wait(std::chrono::seconds(60));
    m.WallSeconds = run.SecondsSinceStart();
    m.CpuSeconds = run.CpuSeconds();
    m.PeakKilobytes = run.PeakKilobytes();
    // A level that is not proved ends the program with 1; any other end is a failed run.
    if (!run.Exited() || run.ExitCode() > 1) {
        std::fprintf(stderr, "the proving run ended with %s\n", run.HowItEnded().c_str());
        m.Read = false;
    }
    return m;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 1;
    std::string levels;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--levels")) levels = argv[i + 1];
    }
    char tapes[] = "/tmp/proving-run-bench-XXXXXX";
    if (!mkdtemp(tapes)) return 1;
    std::vector<std::string> command = {CARGO_TRUCK_HEADLESS_EXE, "--prove-levels", "--tapes", tapes};
    if (!levels.empty()) command.insert(command.end(), {"--levels", levels});

    std::printf("%4s %12s %10s %8s %14s %10s %12s %8s\n", "run", "wall s", "cpu s", "peak MB", "simulated s",
                "proved", "speed", "inside");
    std::vector<double> speeds, walls;
    int status = 0;
    for (int i = 0; i < runs; ++i) {
        Measured m = ProvingRun(command);
        if (!m.Read) {
            std::fprintf(stderr, "the proving run ended without its summary line\n");
            status = 1;
            break;
        }
        const double inside = m.InsideWall > 0 ? m.Simulated / m.InsideWall : 0;
        std::printf("%4d %12.2f %10.2f %8.1f %14.0f %5d/%-4d %11.0fx %7.0fx\n", i + 1, m.WallSeconds,
                    m.CpuSeconds, static_cast<double>(m.PeakKilobytes) / 1024.0, m.Simulated, m.Proved,
                    m.Runs, m.Speed(), inside);
        std::fflush(stdout);
        speeds.push_back(m.Speed());
        walls.push_back(m.WallSeconds);
        if (m.Proved != m.Runs) status = 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(tapes, ignored);
    if (speeds.empty()) return 1;
    const double speed = bench::Median(speeds);
    std::printf(
        "proving run: %.2f s of wall time (median of %zu); speed, simulated over wall time: %.0f times "
        "real time (goal: %.0f or more) %s\n",
        bench::Median(walls), speeds.size(), speed, SpeedGoal, speed >= SpeedGoal ? "met" : "NOT MET");
    if (status != 0) std::printf("some levels were not proved: see cargo-truck-headless --prove-levels\n");
    return status;
}
