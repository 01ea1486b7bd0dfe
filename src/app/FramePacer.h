#pragma once
// Decides how long the frame loop waits after each frame, so a game that the display does not
// pace (no swap interval, as under a virtual display or some drivers) does not burn a core on
// frames nobody sees. The loop sleeps until the time it returns; this class never sleeps itself.

#include <chrono>

namespace app {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int Automatic = -1;
    static constexpr int FallbackRate = 60; // frames a second when the display's rate is unknown

    // cap: frames a second at most; 0 none; Automatic: the display's refresh rate (refreshRate,
    // or FallbackRate when that is 0) unless swaps wait for the display. A display that claims to
    // wait but lets frames through at more than twice its rate is capped all the same.
    FramePacer(int cap, int refreshRate, bool swapWaitsForDisplay);

    // Called once a frame has been presented, at that time; returns when the next frame should
    // start (now, when no wait is due). A frame that ran late starts the schedule again from now.
    Clock::time_point After(Clock::time_point now);
    // The cap in force, frames a second; 0 while uncapped.
    int Cap() const { return ActiveCap; }
    // Frames a second at most while the game is left alone (below the cap, and also where the
    // display paces the swaps); 0: the usual pacing. Has no effect while uncapped by choice.
    void SetCalmRate(int rate);
    bool IsCalm() const { return CalmRate > 0 && !Uncapped; }

private:
    void WatchDisplay(Clock::time_point now);

    int ActiveCap = 0;
    int CalmRate = 0;
    bool Uncapped = false; // asked for no cap at all
    int Rate;
    bool Watching = false; // automatic, trusting the display for now
    Clock::time_point Next{}, WatchStart{};
    int WatchedFrames = 0;
};

} // namespace app
