#pragma once
// Turns Bullet's contact manifolds into the engine's events: which collider pairs began, kept
// or ended touching this step, per pair of colliders and in registration order, and hands the
// events to the components of both sides (the collider's object and its body's object).

#include "platform/backends/bullet/PhysicsRecords.h"
#include "platform/engine/Ref.h"

#include <map>
#include <utility>
#include <vector>

class btDispatcher;
class btPersistentManifold;

namespace engine {

class ContactTracker {
public:
    // Reads this step's touching pairs from the dispatcher's manifolds.
    void Collect(btDispatcher& dispatcher);
    // Delivers enter, stay and exit events of the step just collected.
    void Dispatch();
    // Drops the pairs of a participant that left the world: they end without an exit event.
    void Forget(std::uint64_t order);

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Side {
        Ref<GameObject> Object;
        Ref<GameObject> BodyObject;
    };
    struct PairState {
        Side A, B;
        bool Trigger = false;
        bool Fresh = true;      // began touching in the step being collected
        std::uint64_t Seen = 0; // the last step that found the pair touching
    };
    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    struct Event {
        Kind What;
        Ref<GameObject> Receiver;
        Ref<GameObject> Other;
    };

    void NotePoints(const btPersistentManifold& manifold, float reach);
    void Note(const Participant& a, const Participant& b);
    void Queue(Kind kind, const PairState& pair);
    void QueueSide(Kind kind, const Side& self, const Side& other);
    static void Deliver(const Event& event);

    // Every pair touching in the last step or this one, kept across steps so that pairs that go
    // on touching (bodies resting on the ground) cost one look-up a step.
    std::map<Key, PairState> Pairs;
    std::uint64_t Step = 0;
    std::vector<Event> Events;
};

} // namespace engine
