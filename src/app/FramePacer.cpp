/*
 * Works out when the next frame is due. After moves a schedule on by one period per call, at the
 * lower of calm rate and active cap. Where the display should set the pace, WatchDisplay first
 * measures whether it does.
 */
#include "app/FramePacer.h"

namespace app {

FramePacer::FramePacer(int cap, int refreshRate, bool swapWaitsForDisplay)
    : Rate(refreshRate > 0 ? refreshRate : FallbackRate) {
    Uncapped = cap == 0;
    if (cap > 0)
        ActiveCap = cap;
    else if (cap < 0 && !swapWaitsForDisplay)
        ActiveCap = Rate;
    else if (cap < 0)
        Watching = true;
}

FramePacer::Clock::time_point FramePacer::After(Clock::time_point now) {
    if (Watching) WatchDisplay(now);
    const int cap = IsCalm() && (ActiveCap <= 0 || CalmRate < ActiveCap) ? CalmRate : ActiveCap;
    if (cap <= 0) return now;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap));
    if (Next == Clock::time_point{}) Next = now;
    Next += period;
    // A late frame restarts the schedule, so lost time is not made up in a burst.
    if (Next < now) Next = now;
    return Next;
}

void FramePacer::SetCalmRate(int rate) {
    if (rate == CalmRate) return;
    CalmRate = rate;
    Next = {}; // the new pace starts from the next frame, not from a tick of the old one
}

void FramePacer::WatchDisplay(Clock::time_point now) {
    constexpr int Frames = 120;
    if (WatchedFrames++ == 0) {
        WatchStart = now;
        return;
    }
    if (WatchedFrames <= Frames) return;
    double seconds = std::chrono::duration<double>(now - WatchStart).count();
    double rate = Frames / seconds;
    Watching = false;
    // With Rate 60, 120 frames in half a second make 240, above 120: the swap does not wait, so
    // Rate becomes the cap.
    if (rate > 2.0 * Rate) ActiveCap = Rate;
}

} // namespace app
