/*
 * Applies a caller's settings to a tween through a weak pointer, so a handle doesn't keep its
 * tween alive. The setters and Kill first ask Live for the state and do nothing without it; the
 * setters return a copy of the handle, so chained calls go on working either way.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/tween/TweenState.h"
#include "platform/tween/TweenSystem.h"

#include <algorithm>

namespace engine {

// The returned pointer keeps the state alive while the caller uses it.
std::shared_ptr<TweenState> TweenHandle::Live() const {
    std::shared_ptr<TweenState> state = State.lock();
    return state && state->IsActive() ? state : nullptr;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    return SetEase(Easing(ease));
}

TweenHandle TweenHandle::SetEase(Easing::Curve curve) const {
    return SetEase(Easing(std::move(curve)));
}

TweenHandle TweenHandle::SetEase(const Easing& easing) const {
    if (auto state = Live()) state->Curve = easing;
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
    if (auto state = Live()) {
        // A count of 0 becomes 1, and -5 becomes -1.
        state->Loops = count < 0 ? -1 : std::max(1, count);
        state->Loop = type;
    }
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    // Once the tween has started a new delay is ignored; a negative one counts as 0.
    if (auto state = Live(); state && !state->Started) state->Delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool realTime) const {
    if (auto state = Live()) state->RealTime = realTime;
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> call) const {
    if (auto state = Live()) state->OnCompleteCall = std::move(call);
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    if (auto state = Live()) TweenSystem::Finish(*state, complete);
}

bool TweenHandle::IsActive() const {
    return Live() != nullptr;
}

} // namespace engine
