/*
 * Moves control between the coroutines of a chain and records what the chain waits for. Awaiting a
 * sequence makes it the Leaf and jumps into it; when it ends, FinalAwaiter makes the parent the
 * Leaf again and jumps back. The timed awaiters only write a wait kind and its limit into the
 * shared SequenceState, and the world later resumes the Leaf once that wait is over.
 */
#include "platform/engine/Sequence.h"

#include "platform/engine/Log.h"
#include "platform/engine/SequenceState.h"
#include "platform/engine/World.h"

#include <exception>

namespace engine {

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.Continuation) {
        promise.State->Leaf = promise.Continuation;
        return promise.Continuation;
    }
    // Without a continuation this is the root, so the whole chain is done; the no-op handle
    // returns control to whoever called resume.
    promise.State->Finished = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    // No exception may cross a game interface; a throwing sequence is a programming mistake.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a timed sequence threw: ") + e.what());
    } catch (...) {
        Log::Error("a timed sequence threw an unknown exception");
    }
    std::terminate();
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        // The frame already held must be destroyed first, or overwriting the handle would leak it.
        if (Frame) Frame.destroy();
        Frame = std::exchange(other.Frame, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (Frame) Frame.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    promise_type& child = Frame.promise();
    // The child shares the parent's state, so a wait set at any depth lands where the world looks.
    // State must be set before the child runs, because its awaiters read it.
    child.State = parent.promise().State;
    child.Continuation = parent;
    child.State->Leaf = Frame;
    return Frame;
}

bool SequenceHandle::IsRunning() const {
    auto state = State.lock();
    return state && !state->Finished && !state->Stopped;
}

namespace {
SequenceState& StateOf(Sequence::Handle h) {
    return *h.promise().State;
}
} // namespace

void WaitForSeconds::await_suspend(Sequence::Handle h) const noexcept {
    SequenceState& state = StateOf(h);
    state.Kind = SequenceState::WaitKind::ScaledUntil;
    state.Until = state.Owner->Time.Now + Seconds;
}

void WaitForSecondsRealtime::await_suspend(Sequence::Handle h) const noexcept {
    SequenceState& state = StateOf(h);
    state.Kind = SequenceState::WaitKind::RealUntil;
    state.Until = state.Owner->Time.RealNow + Seconds;
}

void WaitUntil::await_suspend(Sequence::Handle h) {
    SequenceState& state = StateOf(h);
    state.Kind = SequenceState::WaitKind::Condition;
    state.Condition = std::move(Condition);
    // Remembering the frame lets the world skip the condition until a later frame.
    state.WaitFrame = state.Owner->Time.FrameCount;
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    SequenceState& state = StateOf(h);
    state.Kind = SequenceState::WaitKind::NextFrame;
    state.WaitFrame = state.Owner->Time.FrameCount;
}

} // namespace engine
