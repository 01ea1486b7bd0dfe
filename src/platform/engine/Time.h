#pragma once
// The world's clocks. Scaled time stops at time scale 0, and while the game is covered (as a
// phone stops an app behind a full-screen ad); real (unscaled) time never does. Physics runs in
// fixed 0.02 s steps taken from the scaled time.

namespace engine {

struct TimeState {
    float TimeScale = 1.0f;
    float DeltaTime = 0;         // scaled seconds of the current frame
    float UnscaledDeltaTime = 0; // real seconds of the current frame
    float FixedDeltaTime = 0.02f;
    float MaximumDeltaTime = 1.0f / 3.0f; // a longer frame is clamped, as after a stall
    double Now = 0;                       // scaled seconds since start
    double RealNow = 0;                   // real seconds since start
    double FixedNow = 0;                  // scaled seconds of completed physics steps
    double Accumulator = 0;
    long FrameCount = 0;
    long FixedStepCount = 0;
    bool InFixedStep = false;
    // Something outside the game covers it (a full-screen ad of the network): scaled time,
    // physics and everything on them stand still, whatever the time scale. Set between frames.
    bool Covered = false;
};

// Static access to the current world's clocks, for game code.
class Time {
public:
    static float Scale();
    static void SetScale(float scale);
    // Scaled frame time; inside FixedUpdate the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static double Now();
    static double RealNow();
    static long FrameCount();
};

} // namespace engine
