#include "platform/backends/bullet/ContactTracker.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace engine {
namespace {
// A trigger counts an overlap from touching on; bodies count a contact within a hair's breadth,
// so a body resting on another does not flicker in and out of contact.
constexpr float TriggerReach = 0.0f;
constexpr float ContactReach = 0.01f;

const Participant* PartOf(const btCollisionObject* object, int index) {
    auto* owner = static_cast<const RecordOwner*>(object->getUserPointer());
    return owner ? owner->PartAt(index) : nullptr;
}
} // namespace

void ContactTracker::Collect(btDispatcher& dispatcher) {
    ++Step;
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        bool noResponse =
            !manifold->getBody0()->hasContactResponse() || !manifold->getBody1()->hasContactResponse();
        float reach = noResponse ? TriggerReach : ContactReach;
        NotePoints(*manifold, reach);
        // Bullet keeps a manifold's points across steps and drops one only when the shapes
        // drift apart across its normal or sideways. A trigger moved along the normal deeper
        // side out (a tyre lifted straight up out of water) keeps its old point until the
        // broadphase lets go of the pair, which may take many steps: it would stay inside.
        // Triggers push nothing, so they start each step empty and count only fresh points.
        if (noResponse) manifold->clearManifold();
    }
}

void ContactTracker::NotePoints(const btPersistentManifold& manifold, float reach) {
    // A box resting on the ground touches at four points of the same two parts: note the pair once.
    int last0 = -2, last1 = -2;
    for (int c = 0; c < manifold.getNumContacts(); ++c) {
        const btManifoldPoint& point = manifold.getContactPoint(c);
        if (point.getDistance() > reach) continue;
        if (point.m_index0 == last0 && point.m_index1 == last1) continue;
        last0 = point.m_index0;
        last1 = point.m_index1;
        const Participant* a = PartOf(manifold.getBody0(), point.m_index0);
        const Participant* b = PartOf(manifold.getBody1(), point.m_index1);
        if (a && b) Note(*a, *b);
    }
}

void ContactTracker::Note(const Participant& a, const Participant& b) {
    if (&a == &b || !a.Object || !b.Object) return;
    if (a.BodyObject && a.BodyObject == b.BodyObject) return; // two parts of one body
    const Participant& first = a.Order < b.Order ? a : b;
    const Participant& second = a.Order < b.Order ? b : a;
    Key key{first.Order, second.Order};
    auto [pair, added] = Pairs.try_emplace(key);
    if (added)
        pair->second = PairState{{first.Object, first.BodyObject},
                                 {second.Object, second.BodyObject},
                                 first.Trigger || second.Trigger};
    pair->second.Seen = Step;
}

void ContactTracker::Dispatch() {
    Events.clear();
    for (auto& [key, pair] : Pairs) {
        if (pair.Seen != Step) continue;
        if (pair.Trigger) {
            if (pair.Fresh) Queue(Kind::TriggerEnter, pair);
            Queue(Kind::TriggerStay, pair);
        } else if (pair.Fresh) {
            Queue(Kind::CollisionEnter, pair);
        }
        pair.Fresh = false;
    }
    for (auto it = Pairs.begin(); it != Pairs.end();) {
        if (it->second.Seen == Step) {
            ++it;
            continue;
        }
        if (it->second.Trigger) Queue(Kind::TriggerExit, it->second);
        it = Pairs.erase(it);
    }
    // Handlers may disable, move or destroy anything: the events hold handles, not records.
    std::vector<Event> events;
    events.swap(Events);
    for (const Event& event : events)
        Deliver(event);
}

void ContactTracker::Forget(std::uint64_t order) {
    std::erase_if(Pairs, [order](const auto& entry) {
        return entry.first.first == order || entry.first.second == order;
    });
}

void ContactTracker::Queue(Kind kind, const PairState& pair) {
    QueueSide(kind, pair.A, pair.B);
    QueueSide(kind, pair.B, pair.A);
}

void ContactTracker::QueueSide(Kind kind, const Side& self, const Side& other) {
    Events.push_back({kind, self.Object, other.Object});
    if (self.BodyObject && self.BodyObject != self.Object)
        Events.push_back({kind, self.BodyObject, other.Object});
}

void ContactTracker::Deliver(const Event& event) {
    GameObject* receiver = event.Receiver.Get();
    GameObject* other = event.Other.Get();
    if (!receiver || !other || receiver->IsBeingDestroyed() || !receiver->ActiveInHierarchy()) return;
    std::vector<Ref<Component>> components;
    for (auto& c : receiver->AllComponents())
        components.emplace_back(c.get());
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled() || other->IsBeingDestroyed()) continue;
        switch (event.What) {
        case Kind::TriggerEnter:
            c->OnTriggerEnter(*other);
            break;
        case Kind::TriggerStay:
            c->OnTriggerStay(*other);
            break;
        case Kind::TriggerExit:
            c->OnTriggerExit(*other);
            break;
        case Kind::CollisionEnter:
            c->OnCollisionEnter(*other);
            break;
        }
    }
}

} // namespace engine
