#pragma once
// How many pixels the page's game draws per CSS pixel: the device's pixel ratio up to a cap,
// lowered while frames run long and raised again while they have room, so that a phone keeps
// 60 frames a second. The rule, judged on the frame intervals it is handed:
//  - it starts at the device's ratio, at most MaxScale (2: finer than a phone's eye tells apart,
//    and a 2.6 screen at full ratio draws 1.7 times the pixels of 2);
//  - every Window frames it takes the interval that four in five of those frames keep within
//    (a few hitches of a scene load do not count, a stall every few frames does; an interval
//    over MaxGap, a paused or hidden page, is left out);
//  - that interval over SlowFrame (frames missed at 60 a second) lowers the scale by Step, never
//    below the ratio's floor (1, or the ratio itself when that is lower); the scale left is
//    remembered as too slow for HoldSeconds of frames, twice as long at each fall after that
//    (up to MaxHoldSeconds), so a phone that cannot keep a scale stops trying it;
//  - under QuickFrame in RisesAfter windows running, it raises the scale by Step, up to the cap,
//    but not to a scale found too slow within the hold (so it does not swing back and forth).

namespace app {

class ResolutionScale {
public:
    static constexpr float MaxScale = 2.0f;
    static constexpr float Step = 0.8f; // a lower scale is this share of the last one
    static constexpr int Window = 30;
    static constexpr float SlowFrame = 1.0f / 50;
    static constexpr float QuickFrame = 1.0f / 57;
    static constexpr int RisesAfter = 3;
    static constexpr float HoldSeconds = 20;
    static constexpr float MaxHoldSeconds = 160;
    static constexpr float MaxGap = 0.25f;

    // The device's pixel ratio (CSS to device pixels); a change (another screen, a zoom) starts
    // the rule again from it. A ratio that is not above 0 counts as 1.
    void SetDeviceRatio(float ratio);
    // One frame's interval in real seconds; true when the scale changed with it.
    bool AddFrame(float seconds);
    // Pixels drawn per CSS pixel now.
    float Scale() const { return Current; }
    float DeviceRatio() const { return Ratio; }

private:
    float Ceiling() const;
    float Floor() const;
    bool Judge(float interval);

    bool Known = false; // a ratio was set
    float Ratio = 1;
    float Current = 1;
    float Intervals[Window] = {};
    int Count = 0;
    int QuickWindows = 0;
    float TooSlow = 0;    // the lowest scale that ran long lately; 0: none
    float TooSlowFor = 0; // seconds of frames it stays so
    float Hold = HoldSeconds;
};

} // namespace app
