#pragma once
// What the benchmarks that time one of the game's programs share: the program to time (the one
// built beside them, or another build's given with --game, so two builds are compared in one
// run), the check that a run did what it was meant to measure, and the median of the runs.

#include "ChildProcess.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

// The program named by --game PATH among the arguments, else `built`.
inline std::string ProgramToTime(int argc, char** argv, const char* built) {
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--game")) return argv[i + 1];
    return built;
}

// True when the run ended with exit code 0 and its output shows the scene it was meant to
// measure ("scene NAME at ..."); otherwise says what went wrong on standard error.
inline bool RanAsMeant(const testsupport::ChildProcess& run, const std::string& scene) {
    const bool sawScene = scene.empty() || run.Output().find("scene " + scene + " at") != std::string::npos;
    if (run.Exited() && run.ExitCode() == 0 && sawScene) return true;
    std::fprintf(stderr, "the run did not measure %s: %s%s\n",
                 scene.empty() ? "what it should" : scene.c_str(), run.HowItEnded().c_str(),
                 sawScene ? "" : ", the scene never showed");
    const std::string& errors = run.Errors();
    std::fprintf(stderr, "its last words: %s\n",
                 errors.substr(errors.size() > 600 ? errors.size() - 600 : 0).c_str());
    return false;
}

// The middle one of the runs' figures (the upper middle of an even count); 0 for none.
template <class Figure> Figure Median(std::vector<Figure> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace bench
