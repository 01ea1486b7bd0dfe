/*
 * Keeps Current between Floor() and Ceiling(). AddFrame collects intervals and hands Judge one
 * value per full window; Judge alone moves the scale, and SetDeviceRatio resets all of it.
 */
#include "app/ResolutionScale.h"

#include <algorithm>

namespace app {

void ResolutionScale::SetDeviceRatio(float ratio) {
    if (!(ratio > 0)) ratio = 1;
    if (Known && ratio == Ratio) return;
    Known = true;
    Ratio = ratio;
    Current = Ceiling();
    Count = QuickWindows = 0;
    TooSlow = TooSlowFor = 0;
    Hold = HoldSeconds;
}

float ResolutionScale::Ceiling() const {
    return std::min(Ratio, MaxScale);
}

float ResolutionScale::Floor() const {
    return std::min(Ratio, 1.0f);
}

bool ResolutionScale::AddFrame(float seconds) {
    if (!(seconds >= 0) || seconds > MaxGap) return false;
    TooSlowFor = std::max(0.0f, TooSlowFor - seconds);
    if (TooSlowFor == 0) TooSlow = 0;
    Intervals[Count++] = seconds;
    if (Count < Window) return false;
    Count = 0;
    // Index 24 of 30 in sorted order, so the five longest intervals are ignored. Reordering the
    // buffer does no harm, as the next window overwrites it.
    float* kept = Intervals + Window * 4 / 5;
    std::nth_element(Intervals, kept, Intervals + Window);
    return Judge(*kept);
}

bool ResolutionScale::Judge(float interval) {
    float before = Current;
    if (interval > SlowFrame) {
        QuickWindows = 0;
        TooSlow = TooSlow == 0 ? Current : std::min(TooSlow, Current);
        TooSlowFor = Hold;
        Hold = std::min(Hold * 2, MaxHoldSeconds);
        Current = std::max(Floor(), Current * Step);
    } else if (interval < QuickFrame && ++QuickWindows >= RisesAfter) {
        QuickWindows = 0;
        float raised = std::min(Ceiling(), Current / Step);
        // After a fall from 2 to 1.6, raised is 2 again and stays refused until the hold ends; the
        // 1% margin absorbs rounding from the division.
        if (TooSlow == 0 || raised < TooSlow * 0.99f) Current = raised;
    } else if (interval >= QuickFrame) {
        QuickWindows = 0;
    }
    return Current != before;
}

} // namespace app
