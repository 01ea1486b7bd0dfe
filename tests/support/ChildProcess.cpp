/*
 * Starts a program with its standard output and error on two pipes and gathers what it writes
 * until it ends. Every read goes through Pump, which appends to Out and Err; WaitForLine,
 * SkipOutput, ReadFor and Wait are loops around it that differ in when they stop. Reap collects
 * the exit status and resource counts once and sets Reaped, after which no signal is sent to the
 * Pid by Signal or the destructor. Status, Cpu and Peak hold real values only after that, so Wait
 * comes before reading them.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace testsupport {
namespace {

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry)
        result.emplace_back(*entry);
    for (const std::string& change : changes) {
        // A bare name has no '=', so find gives npos and substr keeps the whole text.
        std::string name = change.substr(0, change.find('='));
        // The '=' is part of the comparison, so a change to "A" drops "A=1" but keeps "AB=2".
        // Removing before adding leaves one entry per changed name, and the last change of a name
        // wins.
        std::erase_if(result,
                      [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
        if (change.find('=') != std::string::npos) result.push_back(change);
    }
    return result;
}

// The pointers lead into the strings themselves, so the vector must stay alive and unchanged until
// execve. The closing null is how execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv, ChildSettings settings) {
    int out[2], err[2];
    // Close-on-exec keeps the pipe ends out of every program started later. A stray copy of a
    // write end would hold the pipe open, and its end would never be read.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) std::abort();
    // Everything that allocates is done before fork: in the child of a threaded process another
    // thread's heap lock may stay held for good.
    std::vector<std::string> environment = ChildEnvironment(settings.Environment);
    std::vector<char*> args = Pointers(argv), env = Pointers(environment);
    Started = std::chrono::steady_clock::now();
    Pid = fork();
    if (Pid == 0) {
        // The copies made by dup2 don't inherit close-on-exec, so 1 and 2 survive execve while the
        // pipe descriptors close.
        dup2(out[1], 1);
        dup2(err[1], 2);
        if (!settings.WorkingDirectory.empty() && chdir(settings.WorkingDirectory.c_str()) != 0) _exit(126);
        if (settings.FileSizeLimit != RLIM_INFINITY) {
            rlimit limit{settings.FileSizeLimit, settings.FileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            // A write past the limit fails instead of killing, unless the program is to do that.
            std::signal(SIGXFSZ, settings.IgnoreFileSizeSignal ? SIG_IGN : SIG_DFL);
        }
        // No PATH search takes place, and a relative argv[0] is resolved after the chdir above.
        // Exit code 127 means execve failed, 126 that the directory could not be entered.
        execve(args[0], args.data(), env.data());
        _exit(127);
    }
    // While the parent held a write end, read would never return 0 and Pump would never see the
    // stream end.
    close(out[1]);
    close(err[1]);
    OutFd = out[0];
    ErrFd = err[0];
}

ChildProcess::~ChildProcess() {
    if (!Reaped && Pid > 0) {
        kill(Pid, SIGKILL);
        Reap();
    }
    if (OutFd >= 0) close(OutFd);
    if (ErrFd >= 0) close(ErrFd);
}

bool ChildProcess::Pump(std::chrono::milliseconds timeout) {
    // poll passes over a negative descriptor, so a stream already closed needs no special case.
    pollfd fds[2] = {{OutFd, POLLIN, 0}, {ErrFd, POLLIN, 0}};
    if (OutFd < 0 && ErrFd < 0) return false;
    int ready = poll(fds, 2, static_cast<int>(timeout.count()));
    if (ready < 0 && errno != EINTR) return false;
    std::string* sinks[2] = {&Out, &Err};
    int* owners[2] = {&OutFd, &ErrFd};
    for (int i = 0; i < 2; ++i) {
        // After an interrupted poll revents is still 0, so neither stream is read and the caller
        // simply tries again. A hangup must be read too, since only read returning 0 tells that
        // the buffered data is used up.
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
            sinks[i]->append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            close(*owners[i]);
            *owners[i] = -1;
        }
    }
    return OutFd >= 0 || ErrFd >= 0;
}

bool ChildProcess::WaitForLine(const std::string& prefix, std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        size_t end;
        while ((end = Out.find('\n', Scanned)) != std::string::npos) {
            bool match = Out.compare(Scanned, prefix.size(), prefix) == 0;
            if (match) Matched = Out.substr(Scanned, end - Scanned);
            // With Out "a\nready 1\nre" and prefix "ready", Scanned goes 0, 2, 10; the unfinished
            // "re" waits for its newline, and the next call starts after the matched line.
            Scanned = end + 1;
            if (match) return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0 || !Pump(left)) return false;
    }
}

void ChildProcess::SkipOutput() {
    size_t read;
    do {
        read = Out.size() + Err.size();
    } while (Pump(std::chrono::milliseconds(0)) && Out.size() + Err.size() > read);
    size_t end = Out.rfind('\n');
    // An unfinished last line stays unscanned, so it can still match once its newline arrives.
    if (end != std::string::npos && end + 1 > Scanned) Scanned = end + 1;
}

bool ChildProcess::ReadFor(std::chrono::milliseconds span) {
    auto deadline = std::chrono::steady_clock::now() + span;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) return true;
        if (!Pump(left)) return false;
    }
}

void ChildProcess::Signal(int signal) {
    if (!Reaped) kill(Pid, signal);
}

bool ChildProcess::Wait(std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // Reading while waiting keeps the child from blocking on a full pipe.
        if (!Pump(left)) break; // both streams closed: the child has ended or closed them
    }
    if (std::chrono::steady_clock::now() >= deadline) {
        kill(Pid, SIGKILL);
        Reap();
        return false;
    }
    Reap();
    return true;
}

void ChildProcess::Reap() {
    if (Reaped || Pid <= 0) return;
    rusage usage{};
    // wait4 gives the usage of this one child, where getrusage would add up all children waited
    // for.
    while (wait4(Pid, &Status, 0, &usage) < 0 && errno == EINTR) {
    }
    Ended = std::chrono::steady_clock::now();
    Reaped = true;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    Cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    Peak = usage.ru_maxrss; // kilobytes on Linux
}

double ChildProcess::SecondsSinceStart() const {
    auto end = Reaped ? Ended : std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - Started).count();
}

double ChildProcess::CpuSecondsNow() const {
    if (Reaped || Pid <= 0) return -1;
    std::ifstream file("/proc/" + std::to_string(Pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name in brackets may hold spaces; the fields counted from after it.
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // Skipping the bracket and a space lands on field 3, the state letter, hence the count from 3.
    // Fields 14 and 15 are user and system time in clock ticks: 250 and 50 at 100 ticks a second
    // give 3 seconds.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string ChildProcess::HowItEnded() const {
    if (!Reaped) return "still running";
    if (WIFEXITED(Status)) return "exit code " + std::to_string(WEXITSTATUS(Status));
    if (WIFSIGNALED(Status)) return std::string("killed by signal ") + strsignal(WTERMSIG(Status));
    return "status " + std::to_string(Status);
}

} // namespace testsupport
