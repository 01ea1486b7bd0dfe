#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace testsupport {
namespace {

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry)
        result.emplace_back(*entry);
    for (const std::string& change : changes) {
        std::string name = change.substr(0, change.find('='));
        std::erase_if(result,
                      [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
        if (change.find('=') != std::string::npos) result.push_back(change);
    }
    return result;
}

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
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) std::abort();
    std::vector<std::string> environment = ChildEnvironment(settings.Environment);
    std::vector<char*> args = Pointers(argv), env = Pointers(environment);
    Pid = fork();
    if (Pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        if (!settings.WorkingDirectory.empty() && chdir(settings.WorkingDirectory.c_str()) != 0) _exit(126);
        if (settings.FileSizeLimit != RLIM_INFINITY) {
            rlimit limit{settings.FileSizeLimit, settings.FileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            // A write past the limit fails instead of killing, unless the program is to do that.
            std::signal(SIGXFSZ, settings.IgnoreFileSizeSignal ? SIG_IGN : SIG_DFL);
        }
        execve(args[0], args.data(), env.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    OutFd = out[0];
    ErrFd = err[0];
}

ChildProcess::~ChildProcess() {
    if (!Reaped && Pid > 0) {
        kill(Pid, SIGKILL);
        waitpid(Pid, &Status, 0);
    }
    if (OutFd >= 0) close(OutFd);
    if (ErrFd >= 0) close(ErrFd);
}

bool ChildProcess::Pump(std::chrono::milliseconds timeout) {
    pollfd fds[2] = {{OutFd, POLLIN, 0}, {ErrFd, POLLIN, 0}};
    if (OutFd < 0 && ErrFd < 0) return false;
    int ready = poll(fds, 2, static_cast<int>(timeout.count()));
    if (ready < 0 && errno != EINTR) return false;
    std::string* sinks[2] = {&Out, &Err};
    int* owners[2] = {&OutFd, &ErrFd};
    for (int i = 0; i < 2; ++i) {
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
            Scanned = end + 1;
            if (match) return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0 || !Pump(left)) return false;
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
        if (!Pump(left)) break; // both streams closed: the child has ended or closed them
    }
    if (std::chrono::steady_clock::now() >= deadline) {
        kill(Pid, SIGKILL);
        waitpid(Pid, &Status, 0);
        Reaped = true;
        return false;
    }
    while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
    }
    Reaped = true;
    return true;
}

} // namespace testsupport
