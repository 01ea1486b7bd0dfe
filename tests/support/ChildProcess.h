#pragma once
// Runs one of the game's programs as a child process, for the tests and the benchmarks that need
// the real program: its standard output and error are collected, a line can be waited for (with
// a generous limit on the wall clock, never a fixed sleep), signals can be sent, the exit awaited,
// and what the system counted for it (processor time, peak memory) read after it ended.

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

struct ChildSettings {
    // Environment changes: "NAME=value" sets, a bare "NAME" removes.
    std::vector<std::string> Environment;
    std::string WorkingDirectory;         // empty: the test's own
    rlim_t FileSizeLimit = RLIM_INFINITY; // bytes any one file of the child may grow to
    bool IgnoreFileSizeSignal = true;     // false: the program itself must survive SIGXFSZ
};

class ChildProcess {
public:
    ChildProcess(std::vector<std::string> argv, ChildSettings settings = {});
    ~ChildProcess(); // kills the child if it is still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads output until a line of standard output starts with `prefix`; false when the child
    // ends or the limit passes first. The line is then MatchedLine().
    bool WaitForLine(const std::string& prefix, std::chrono::seconds limit = std::chrono::seconds(120));
    const std::string& MatchedLine() const { return Matched; }
    // Reads what the child has written by now and passes over it: the next WaitForLine sees only
    // lines written later (a test about to cause something waits for its own answer).
    void SkipOutput();
    // Keeps reading the child's output for this long (a benchmark's measuring window); false
    // when the child ended first.
    bool ReadFor(std::chrono::milliseconds span);
    void Signal(int signal);
    // Waits for the child to end, reading all its output; kills it and returns false when it
    // is still running after the limit.
    bool Wait(std::chrono::seconds limit = std::chrono::seconds(120));

    bool Exited() const { return WIFEXITED(Status); }
    int ExitCode() const { return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1; }
    int TermSignal() const { return WIFSIGNALED(Status) ? WTERMSIG(Status) : 0; }
    // Wall seconds since the child was started (frozen at its end once Wait returned).
    double SecondsSinceStart() const;
    // Processor seconds (user and system, every thread) the child has used so far, while it runs;
    // -1 once it has ended or when the system does not say.
    double CpuSecondsNow() const;
    // After Wait: processor seconds of the whole run and its largest resident set.
    double CpuSeconds() const { return Cpu; }
    long PeakKilobytes() const { return Peak; }
    // "exit code N" or "killed by signal NAME", for messages.
    std::string HowItEnded() const;
    const std::string& Output() const { return Out; }
    const std::string& Errors() const { return Err; }
    // Everything the child wrote, for failure messages.
    std::string Transcript() const { return "--- stdout\n" + Out + "--- stderr\n" + Err; }

private:
    // Reads what is available within `timeout`; false once both streams have ended.
    bool Pump(std::chrono::milliseconds timeout);
    void Reap(); // waits for the child's end and keeps its status and counts

    pid_t Pid = -1;
    int OutFd = -1, ErrFd = -1;
    int Status = 0;
    bool Reaped = false;
    std::chrono::steady_clock::time_point Started, Ended;
    double Cpu = 0;
    long Peak = 0;
    std::string Matched;
    std::string Out, Err;
    size_t Scanned = 0; // how far Out has been searched for whole lines
};

} // namespace testsupport
