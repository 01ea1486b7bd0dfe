#pragma once
// The one live instance of a service component that outlives scene loads (the game manager,
// the sound manager, the ads manager): the first to wake is registered and kept across loads,
// a later copy destroys its own object. The handle reads empty once the instance is destroyed.

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

namespace engine {

template <class T> class PersistentInstance {
public:
    // The registered instance, or nullptr.
    T* Get() const { return Registered.Get(); }
    // The registered instance, else the first in the loaded scenes (then registered and kept
    // across loads); nullptr when there is none.
    T* Find() {
        if (T* registered = Registered.Get()) return registered;
        if (!World::HasCurrent()) return nullptr;
        T* found = World::Current().FindObjectOfType<T>();
        if (found) Keep(*found);
        return found;
    }
    // For T::Awake: keeps owner when no other instance is registered and returns true; else
    // destroys owner's object and returns false, leaving the registered one in charge.
    bool Claim(T& owner) {
        T* registered = Registered.Get();
        if (registered && registered != &owner) {
            owner.GetWorld().Destroy(owner.GetGameObject());
            return false;
        }
        Keep(owner);
        return true;
    }

private:
    void Keep(T& instance) {
        Registered = &instance;
        instance.GetWorld().DontDestroyOnLoad(instance.GetGameObject());
    }

    Ref<T> Registered;
};

} // namespace engine
