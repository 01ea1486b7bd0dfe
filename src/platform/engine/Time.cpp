/*
 * Reads and sets the clocks of the current world, so a World must exist before any call here.
 */
#include "platform/engine/Time.h"

#include "platform/engine/World.h"

namespace engine {

float Time::Scale() {
    return World::Current().Time.TimeScale;
}

void Time::SetScale(float scale) {
    ENGINE_ASSERT(scale >= 0.0f, "the time scale cannot be negative");
    World::Current().Time.TimeScale = scale;
}

float Time::DeltaTime() {
    const TimeState& t = World::Current().Time;
    // At scale 1 with a 0.05 s frame, this gives 0.02 during a physics step and 0.05 in Update, so
    // movement code can use one call in both.
    return t.InFixedStep ? t.FixedDeltaTime : t.DeltaTime;
}

float Time::UnscaledDeltaTime() {
    return World::Current().Time.UnscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return World::Current().Time.FixedDeltaTime;
}
double Time::Now() {
    return World::Current().Time.Now;
}
double Time::RealNow() {
    return World::Current().Time.RealNow;
}
long Time::FrameCount() {
    return World::Current().Time.FrameCount;
}

} // namespace engine
