#pragma once
// Timed sequences: C++20 coroutines owned by a component. A sequence waits on the scaled clock,
// the real-time clock, a condition tested every frame, or the next frame, and may await another
// sequence. Build awaited predicates as named objects first (g++ 12 mishandles temporaries with
// destructors inside a co_await expression):
//     auto ready = [this] { return IsMoveOn; };
//     co_await WaitUntil(std::move(ready));

#include "platform/engine/Coroutine.h"
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class World;
struct SequenceState;

class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        SequenceState* State = nullptr; // shared by every frame of one running chain
        std::coroutine_handle<> Continuation;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    explicit Sequence(Handle handle) : Frame(handle) {}
    Sequence(Sequence&& other) noexcept : Frame(std::exchange(other.Frame, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    ~Sequence();

    // Awaiting a sequence runs it inside the caller's chain until it finishes.
    bool await_ready() const noexcept { return !Frame || Frame.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(Frame, {}); }

private:
    Handle Frame;
};

// Identifies a running sequence; reads as finished once it ended or was stopped.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceState> state) : State(std::move(state)) {}
    bool IsRunning() const;
    std::shared_ptr<SequenceState> Lock() const { return State.lock(); }

private:
    std::weak_ptr<SequenceState> State;
};

// Waits this many seconds of scaled game time: frozen while the time scale is 0.
struct WaitForSeconds {
    explicit WaitForSeconds(float seconds) : Seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
    float Seconds;
};

// Waits this many seconds of real time: runs on whatever the time scale.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float seconds) : Seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
    float Seconds;
};

// Waits until the condition holds; it is tested once a frame, from the next frame on.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition) : Condition(std::move(condition)) {}
    bool await_ready() const { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
    std::function<bool()> Condition;
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace engine
