#pragma once
// A non-owning handle to an object or component that reads as empty once the target is
// destroyed or its scene unloaded.

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

#include <memory>
#include <type_traits>

namespace engine {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : Target(target) {
        if (target) Token = static_cast<const Object*>(target)->LifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or nullptr once it has been destroyed.
    T* Get() const { return Token.expired() ? nullptr : Target; }
    T* operator->() const {
        T* target = Get();
        ENGINE_ASSERT(target != nullptr, "Ref used after its target was destroyed; test it first");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { *this = Ref(); }

private:
    T* Target = nullptr;
    std::weak_ptr<const void> Token;
};

} // namespace engine
