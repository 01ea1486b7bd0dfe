#pragma once
// The scheduler's record of one running sequence chain (internal to the world).

#include "platform/engine/Sequence.h"

#include <functional>
#include <memory>

namespace engine {

class Component;

struct SequenceState {
    enum class WaitKind { None, NextFrame, ScaledUntil, RealUntil, Condition };

    World* Owner = nullptr;
    Component* OwnerComponent = nullptr;
    std::weak_ptr<const void> OwnerToken;
    Sequence::Handle Root;
    std::coroutine_handle<> Leaf; // the innermost frame, resumed when the wait is over
    WaitKind Kind = WaitKind::None;
    double Until = 0;
    long WaitFrame = 0;
    std::function<bool()> Condition;
    bool Running = false;
    bool Finished = false;
    bool Stopped = false;

    ~SequenceState() {
        if (Root) Root.destroy();
    }
};

} // namespace engine
