#include "app/FramePacer.h"

#include <gtest/gtest.h>

using app::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

namespace {

Clock::time_point At(double seconds) {
    return Clock::time_point{} +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

double Seconds(Clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

TEST(FramePacer, ChoosesTheCapFromTheOptionAndTheDisplay) {
    struct Case {
        int Option, Refresh;
        bool SwapWaits;
        int Cap;
    };
    const Case cases[] = {
        {FramePacer::Automatic, 0, false, 60},  // no swap interval, rate unknown
        {FramePacer::Automatic, 75, false, 75}, // no swap interval: the display's rate
        {FramePacer::Automatic, 60, true, 0},   // the display paces the swaps
        {0, 60, false, 0},                      // asked for no cap
        {144, 60, true, 144},                   // an explicit cap holds either way
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePacer(c.Option, c.Refresh, c.SwapWaits).Cap(), c.Cap)
            << c.Option << " " << c.Refresh << " " << c.SwapWaits;
}

TEST(FramePacer, FastFramesWaitForTheNextTickAndLateOnesStartAgain) {
    FramePacer pacer(50, 0, false); // 20 ms a frame
    double start = 100;
    EXPECT_NEAR(Seconds(pacer.After(At(start))), start + 0.020, 1e-6);
    // Frames of 5 ms land on the 20 ms grid, without drifting by the time they took.
    EXPECT_NEAR(Seconds(pacer.After(At(start + 0.025))), start + 0.040, 1e-6);
    EXPECT_NEAR(Seconds(pacer.After(At(start + 0.045))), start + 0.060, 1e-6);
    // A frame that ran 100 ms late goes on at once and the grid starts from it.
    EXPECT_NEAR(Seconds(pacer.After(At(start + 0.160))), start + 0.160, 1e-6);
    EXPECT_NEAR(Seconds(pacer.After(At(start + 0.165))), start + 0.180, 1e-6);
}

TEST(FramePacer, UncappedNeverWaits) {
    FramePacer pacer(0, 60, false);
    EXPECT_EQ(pacer.After(At(3)), At(3));
}

TEST(FramePacer, ADisplayThatClaimsToPaceButDoesNotIsCapped) {
    FramePacer honest(FramePacer::Automatic, 60, true), claims(FramePacer::Automatic, 60, true);
    for (int i = 0; i <= 130; ++i) {
        honest.After(At(i / 60.0));   // frames at the display's rate
        claims.After(At(i / 1000.0)); // a thousand frames a second
    }
    EXPECT_EQ(honest.Cap(), 0);
    EXPECT_EQ(claims.Cap(), 60);
}

TEST(FramePacer, ACalmGameDropsToItsCalmRateAndComesBackAtOnce) {
    struct Case {
        int Option;
        bool SwapWaits;
        double CalmPeriod, BusyPeriod; // seconds from one frame to the next; 0: at once
    };
    const Case cases[] = {
        {60, false, 0.050, 1 / 60.0},            // a cap: calm goes below it
        {FramePacer::Automatic, true, 0.050, 0}, // the display paces: calm waits all the same
        {10, false, 0.100, 0.100},               // a cap below the calm rate holds
        {0, false, 0, 0},                        // asked for no cap: no calm either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Option);
        FramePacer pacer(c.Option, 60, c.SwapWaits);
        pacer.SetCalmRate(20);
        EXPECT_NEAR(Seconds(pacer.After(At(10))), 10 + c.CalmPeriod, 1e-6);
        EXPECT_NEAR(Seconds(pacer.After(At(10 + c.CalmPeriod))), 10 + 2 * c.CalmPeriod, 1e-6);
        // Input half-way through a calm wait: the next frame keeps the full pace from there.
        pacer.SetCalmRate(0);
        const double woken = 10 + 2.5 * c.CalmPeriod;
        EXPECT_NEAR(Seconds(pacer.After(At(woken))), woken + c.BusyPeriod, 1e-6);
    }
}

} // namespace
