#pragma once
// Runs a program as a child process for the process-level benchmarks: its standard output is
// read line by line, its standard error dropped, and what the system counted for it returned;
// repeated runs are summed up by their median.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    bool Started = false;
    double WallSeconds = 0;  // from the start to the end of the process
    double CpuSeconds = 0;   // user and system time of the process and its threads
    long PeakKilobytes = 0;  // largest resident set
    double MarkSeconds = -1; // when a line that onLine accepted arrived; negative: none did
};

// Runs command (argv[0] a path) to its end. onLine sees each line of its output and returns
// true for the one whose arrival time is wanted.
inline ChildRun RunChild(const std::vector<std::string>& command,
                         const std::function<bool(const std::string&)>& onLine = {}) {
    using Clock = std::chrono::steady_clock;
    ChildRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    Clock::time_point start = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        if (int quiet = open("/dev/null", O_WRONLY); quiet >= 0) dup2(quiet, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (const std::string& arg : command)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    if (child < 0) {
        close(out[0]);
        return run;
    }
    run.Started = true;
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (run.MarkSeconds < 0 && onLine && onLine(line))
            run.MarkSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        line.clear();
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.WallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    run.CpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.PeakKilobytes = usage.ru_maxrss;
    return run;
}

// The middle one of the runs' figures (the upper middle of an even count); 0 for none.
template <class Figure> Figure Median(std::vector<Figure> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace bench
