#pragma once
// A console reporter that also keeps each benchmark's time per iteration, so a benchmark main
// can print ratios of runs measured in the same process.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : true) {
                Times[run.run_name.function_name] = run.GetAdjustedRealTime();
                Units[run.run_name.function_name] = run.time_unit;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const {
        auto it = Times.find(name);
        return it == Times.end() ? 0.0 : it->second;
    }
    // Prints "label: ratio (goal below G)" for numerator/denominator.
    void PrintRatio(const char* label, const std::string& numerator, const std::string& denominator,
                    double goal) const {
        double n = Time(numerator), d = Time(denominator);
        if (d <= 0) return;
        std::printf("%s: %.3f (goal: below %.2f) %s\n", label, n / d, goal,
                    n / d < goal ? "ok" : "OVER GOAL");
    }

    // Prints "label: share (goal: below G)" for a run's time against a budget in seconds.
    void PrintShare(const char* label, const std::string& name, double budgetSeconds, double goal) const {
        auto unit = Units.find(name);
        if (unit == Units.end()) return;
        double share = Time(name) / benchmark::GetTimeUnitMultiplier(unit->second) / budgetSeconds;
        std::printf("%s: %.3f (goal: below %.2f) %s\n", label, share, goal,
                    share < goal ? "ok" : "OVER GOAL");
    }

private:
    std::map<std::string, double> Times;
    std::map<std::string, benchmark::TimeUnit> Units;
};

// Runs the registered benchmarks with a ratio reporter; the caller prints its ratios after.
// Repetitions of the benchmarks run interleaved, so both sides of a ratio see the same load.
inline int RunWithRatios(int argc, char** argv, RatioReporter& reporter) {
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
