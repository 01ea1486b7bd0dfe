#pragma once
// The real game program in a window for a window test, with its test hook on: the program says
// on its output when it shows each frame and when the screen has come to rest, so the test waits
// for the moment it needs and no longer (the frames are its clock, never a fixed sleep).

#include "ChildProcess.h"

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace windowtest {

class WindowedGame {
public:
    // Starts the program (argv[0] its path) with the hook on and the dummy sound driver;
    // `environment` adds "NAME=value" settings.
    explicit WindowedGame(std::vector<std::string> argv, std::vector<std::string> environment = {})
        : Process(std::move(argv), Settings(std::move(environment))) {}
    ~WindowedGame() {
        Process.Signal(SIGTERM);
        Process.Wait(std::chrono::seconds(30));
    }
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    // False when the program ended (or the limit passed) first.
    bool WaitForFirstFrame() { return Process.WaitForLine("first frame presented", Limit); }
    bool WaitForScene(const std::string& name) { return Process.WaitForLine("scene " + name + " at", Limit); }
    // The next frame shown at rest after one in motion: a page has slid in, a panel scaled up.
    bool WaitAtRest() { return Process.WaitForLine("at rest at frame", Limit); }
    // Another `count` frames shown.
    bool WaitFrames(int count) {
        for (int i = 0; i < count; ++i)
            if (!Process.WaitForLine("frame ", Limit)) return false;
        return true;
    }
    // Passes over what the program has said so far: call before causing what the test waits for.
    void Forget() { Process.SkipOutput(); }
    testsupport::ChildProcess& Program() { return Process; }

private:
    static testsupport::ChildSettings Settings(std::vector<std::string> environment) {
        testsupport::ChildSettings settings;
        settings.Environment = {"SDL_AUDIODRIVER=dummy", "CARGO_TRUCK_TEST_EVENTS=1"};
        settings.Environment.insert(settings.Environment.end(), environment.begin(), environment.end());
        return settings;
    }
    static constexpr std::chrono::seconds Limit{60};
    testsupport::ChildProcess Process;
};

} // namespace windowtest
