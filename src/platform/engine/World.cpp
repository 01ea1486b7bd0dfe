/*
 * Runs a game world frame by frame and keeps its objects, timers, coroutines and scenes consistent
 * while game callbacks change them. Tick raises Walking while physics steps, component hooks, due
 * calls, sequences and systems run, then EndOfFrame applies what had to wait: re-parenting,
 * destruction, list compaction and a scene load. Components come in through WakeComponent, sit in
 * Live while enabled on an active object, and get Start from StartQueue before their first update.
 * Destruction has two phases: Destroy marks and queues, then ProcessDestroys calls OnDestroy and
 * frees the memory.
 */
#include "platform/engine/World.h"

#include "platform/engine/Log.h"
#include "platform/engine/SequenceState.h"

#include <algorithm>

namespace engine {
namespace {
// Cleared last by the destructor, so OnDestroy hooks and component destructors can still reach
// World::Current.
World* CurrentWorld = nullptr;
constexpr double StepEpsilon = 1e-6; // absorbs rounding of summed frame times
} // namespace

World::World()
    : Active(std::make_unique<Scene>("", false)),
      Persistent(std::make_unique<Scene>("DontDestroyOnLoad", true)) {
    ENGINE_ASSERT(CurrentWorld == nullptr, "only one World may exist at a time");
    CurrentWorld = this;
}

World::~World() {
    // Tear down in a defined order: sequences first (their frames may hold Refs), then objects.
    Sequences.clear();
    Invokes.clear();
    // All objects are marked before the first OnDestroy, so a hook that calls Find gets nullptr
    // and not an object about to go.
    for (auto& object : Objects)
        MarkDying(*object);
    for (auto& object : Objects)
        for (auto& c : object->Components)
            if (c->Awoken) c->OnDestroy();
    // Objects go before systems and services, which component destructors may still use.
    Objects.clear();
    Systems.clear();
    Services.clear();
    CurrentWorld = nullptr;
}

World& World::Current() {
    ENGINE_ASSERT(CurrentWorld != nullptr, "no World exists: create one before running game code");
    return *CurrentWorld;
}

bool World::HasCurrent() {
    return CurrentWorld != nullptr;
}

// --- Frame ------------------------------------------------------------------------------------

void World::Tick(float realSeconds) {
    Time.UnscaledDeltaTime = realSeconds;
    // The clamp comes before the scale: a 0.5 s stall moves scaled time by 1/3 s at TimeScale 1
    // and by 2/3 s at TimeScale 2, while RealNow gains the full 0.5 s.
    Time.DeltaTime = Time.Covered ? 0.0f : std::min(realSeconds, Time.MaximumDeltaTime) * Time.TimeScale;
    Time.Now += Time.DeltaTime;
    Time.RealNow += realSeconds;
    ++Time.FrameCount;

    // While Walking is above zero, CompactLive does nothing and RequestReparent only queues, so
    // list slots keep their places under the loops below.
    ++Walking;
    FlushStarts();
    RunFixedSteps();
    // Catches components enabled during the fixed steps, so their Start still precedes this
    // frame's Update.
    FlushStarts();
    ForEachLive([](Component& c) { c.Update(); });
    RunInvokes();
    RunSequences();
    for (auto& system : Systems)
        system->Frame();
    ForEachLive([](Component& c) { c.LateUpdate(); });
    for (auto& system : Systems)
        system->LateFrame();
    // Must drop before EndOfFrame, or compaction would be skipped there.
    --Walking;
    EndOfFrame();
}

void World::RunFixedSteps() {
    Time.Accumulator += Time.DeltaTime;
    // With 0.05 s gathered, two 0.02 s steps run and 0.01 s stays for the next frame. The epsilon
    // lets a sum such as 0.0199995 count as a full step. FixedDeltaTime must be positive, or the
    // loop would not end.
    while (Time.Accumulator + StepEpsilon >= Time.FixedDeltaTime) {
        Time.Accumulator -= Time.FixedDeltaTime;
        Time.InFixedStep = true;
        ForEachLive([](Component& c) { c.FixedUpdate(); });
        for (auto& system : Systems)
            system->FixedUpdatesDone();
        for (auto& system : Systems)
            system->FixedStep(Time.FixedDeltaTime);
        Time.InFixedStep = false;
        Time.FixedNow += Time.FixedDeltaTime;
        ++Time.FixedStepCount;
    }
    // A step granted by the epsilon leaves a tiny negative remainder, which is dropped here.
    if (Time.Accumulator < 0) Time.Accumulator = 0;
}

template <class Hook> void World::ForEachLive(Hook hook) {
    // Index walk: components listed during the walk are appended and wait for their Start.
    for (size_t i = 0; i < Live.size(); ++i) {
        // A hook may disable or destroy a component further down the list, so each slot is tested
        // just before its call; an unlisted one reads null.
        Component* c = Live[i];
        if (c && c->Started && !c->Dying) hook(*c);
    }
}

void World::FlushStarts() {
    // Start hooks may enable further components; these land in the emptied queue and are served by
    // the next round. A component that is inactive at its turn loses its place, and
    // EnableComponent queues it again later because Started is still false.
    while (!StartQueue.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(StartQueue);
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c || c->Started || !c->IsActiveAndEnabled()) continue;
            // Set before the call, so a duplicate entry cannot run Start twice.
            c->Started = true;
            c->Start();
        }
    }
}

// The order matters: deferred re-parenting holds plain references to transforms, so it runs before
// destroyed objects are freed, and the scene load comes last, once this frame's requests are
// settled.
void World::EndOfFrame() {
    // Walking is zero here, so a RequestReparent made by one of these operations applies at once
    // and does not append to the vector being walked.
    for (auto& op : DeferredOps)
        op();
    DeferredOps.clear();
    ProcessDestroys();
    CompactLive();
    // Stopped sequences release their frames now rather than at the next walk.
    std::erase_if(Sequences, [](const std::shared_ptr<SequenceState>& s) {
        return s->Finished || s->Stopped || s->OwnerToken.expired();
    });
    ApplyPendingLoad();
}

// --- Delayed calls ------------------------------------------------------------------------------

void World::AddInvoke(Component& owner, const std::string& name, float delay, float rate,
                      std::function<void()> call) {
    // Negative delays and rates count as zero. A call added at 1.0 with delay 0.5 and rate 0.2 is
    // due at 1.5, then 1.7, then 1.9.
    Invokes.push_back({&owner, owner.LifeToken(), name, Time.Now + std::max(0.0f, delay),
                       std::max(0.0f, rate), std::move(call)});
}

bool World::IsInvoking(const Component& owner, const std::string* name) const {
    return std::any_of(Invokes.begin(), Invokes.end(), [&](const InvokeEntry& e) {
        return !e.Cancelled && e.Owner == &owner && !e.OwnerToken.expired() && (!name || e.Name == *name);
    });
}

void World::CancelInvoke(const Component& owner, const std::string* name) {
    // Entries are only flagged, since RunInvokes may be holding indexes into the vector; it erases
    // them at its end.
    for (auto& e : Invokes)
        if (e.Owner == &owner && (!name || e.Name == *name)) e.Cancelled = true;
}

void World::RunInvokes() {
    // Calls due this frame run in order of their due time; calls added meanwhile wait.
    size_t count = Invokes.size();
    std::vector<size_t> due;
    for (size_t i = 0; i < count; ++i)
        if (!Invokes[i].Cancelled && Invokes[i].Due <= Time.Now + StepEpsilon) due.push_back(i);
    // Stable, so calls with equal due times keep the order in which they were added.
    std::stable_sort(due.begin(), due.end(),
                     [&](size_t a, size_t b) { return Invokes[a].Due < Invokes[b].Due; });
    for (size_t index : due) {
        InvokeEntry& entry = Invokes[index];
        // Tested again because an earlier call in this batch may have cancelled this one or ended
        // its owner.
        if (entry.Cancelled || entry.OwnerToken.expired()) continue;
        // Taken out of the entry before it runs, because the call may grow Invokes and move the
        // entry. A repeating entry keeps its own copy.
        std::function<void()> call = entry.Rate > 0 ? entry.Call : std::move(entry.Call);
        // Due advances from its old value, not from Now, so the rhythm does not drift. An entry
        // runs at most once per frame: with rate 0.1 and a 0.25 s frame, the missed repeats follow
        // one per frame.
        if (entry.Rate > 0)
            entry.Due += entry.Rate;
        else
            entry.Cancelled = true;
        call(); // may add to Invokes: re-read entries by index only
    }
    std::erase_if(Invokes, [](const InvokeEntry& e) { return e.Cancelled || e.OwnerToken.expired(); });
}

// --- Sequences ------------------------------------------------------------------------------------

SequenceHandle World::StartSequence(Component& owner, Sequence sequence) {
    Sequence::Handle root = sequence.Release();
    if (!root) return {};
    // The frame was released to this function, so a refused start must destroy it. Once stored in
    // Root, it is destroyed by SequenceState.
    if (!owner.GetGameObject().ActiveInHierarchy() || owner.Dying) {
        root.destroy();
        return {};
    }
    auto state = std::make_shared<SequenceState>();
    state->Owner = this;
    state->OwnerComponent = &owner;
    state->OwnerToken = owner.LifeToken();
    state->Root = root;
    state->Leaf = root;
    root.promise().State = state.get();
    Sequences.push_back(state);
    // The first part runs inside this call, up to its first wait. The local shared_ptr keeps the
    // state alive whatever that code does to Sequences.
    ResumeSequence(*state);
    return SequenceHandle(state);
}

void World::ResumeSequence(SequenceState& state) {
    // The old wait is cleared before the resume, not after, or it would wipe the next wait
    // recorded while the coroutine runs.
    state.Kind = SequenceState::WaitKind::None;
    state.Condition = nullptr;
    state.Running = true;
    state.Leaf.resume();
    state.Running = false;
}

void World::StopSequence(const SequenceHandle& handle) {
    // Only a flag, because a sequence may stop itself and a coroutine frame must not be destroyed
    // while it runs. It continues to its next suspension and is not resumed after that.
    if (auto state = handle.Lock()) state->Stopped = true;
}

void World::StopSequencesOf(const Component& owner) {
    for (auto& state : Sequences)
        if (state->OwnerComponent == &owner) state->Stopped = true;
}

void World::RunSequences() {
    using Kind = SequenceState::WaitKind;
    size_t count = Sequences.size(); // sequences started during this walk ran already
    for (size_t i = 0; i < count; ++i) {
        // A copy, because the resumed code may append to Sequences and reallocate it.
        std::shared_ptr<SequenceState> state = Sequences[i];
        if (state->Finished || state->Stopped || state->OwnerToken.expired()) continue;
        bool ready = false;
        switch (state->Kind) {
        case Kind::None:
            ready = false;
            break;
        case Kind::NextFrame:
            ready = Time.FrameCount > state->WaitFrame;
            break;
        case Kind::ScaledUntil:
            ready = Time.Now + StepEpsilon >= state->Until;
            break;
        case Kind::RealUntil:
            ready = Time.RealNow + StepEpsilon >= state->Until;
            break;
        case Kind::Condition:
            // The frame test comes first, so the condition is not evaluated during the frame
            // stored in WaitFrame.
            ready = Time.FrameCount > state->WaitFrame && state->Condition();
            break;
        }
        if (ready) ResumeSequence(*state);
    }
    // Erasing waits until the walk is over, as it would shift the indexes used above.
    std::erase_if(Sequences, [](const std::shared_ptr<SequenceState>& s) {
        return !s->Running && (s->Finished || s->Stopped || s->OwnerToken.expired());
    });
}

// --- Scenes -----------------------------------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    Builders[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) const {
    return Builders.count(name) > 0;
}

std::vector<std::string> World::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : Builders)
        names.push_back(name);
    return names;
}

bool World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("LoadScene: no scene is registered as '" + name + "'");
        return false;
    }
    // A later request in the same frame overwrites this one, so the last name wins.
    PendingLoad = name;
    HasPendingLoad = true;
    return true;
}

void World::LoadSceneNow(const std::string& name) {
    ENGINE_ASSERT(Walking == 0, "LoadSceneNow runs outside a frame; use LoadScene inside one");
    if (LoadScene(name)) ApplyPendingLoad();
}

const std::string& World::ActiveSceneName() const {
    return Active->GetName();
}

void World::ApplyPendingLoad() {
    if (!HasPendingLoad) return;
    // Cleared first, and the name copied, because the builder or OnSceneLoaded may call LoadScene
    // again; that request then waits for the next ApplyPendingLoad.
    HasPendingLoad = false;
    std::string name = PendingLoad;
    UnloadActiveScene();
    // Replaced before the builder runs, since CreateGameObject puts new objects into Active.
    Active = std::make_unique<Scene>(name, false);
    BeginBuild();
    Builders.at(name)(*this);
    EndBuild();
    if (OnSceneLoaded) OnSceneLoaded(name);
}

void World::UnloadActiveScene() {
    for (auto& object : Objects)
        if (!object->GetTransform().Parent() && &object->GetScene() == Active.get()) Destroy(*object);
    ProcessDestroys();
    CompactLive();
}

// --- Objects -----------------------------------------------------------------------------------------

GameObject& World::CreateGameObject(const std::string& name, Transform* parent) {
    Objects.push_back(std::make_unique<GameObject>(*this, *Active, name));
    GameObject& object = *Objects.back();
    if (parent) object.GetTransform().AttachTo(parent, false);
    return object;
}

void World::DontDestroyOnLoad(GameObject& object) {
    Transform& root = object.GetTransform().Root();
    // The mark goes on the root because UnloadActiveScene tests parentless objects only, so the
    // whole tree is kept.
    root.GetGameObject().HomeScene = Persistent.get();
}

void World::BeginBuild() {
    ++Building;
}

void World::EndBuild() {
    ENGINE_ASSERT(Building > 0, "EndBuild without BeginBuild");
    // Builds nest, and the outermost EndBuild does the waking.
    if (--Building > 0) return;
    std::vector<Ref<Component>> pending;
    // Building is zero by now, so components added from an Awake hook wake at once and do not join
    // this batch. Those on inactive objects are dropped here and wake when WakeObject reaches
    // them.
    pending.swap(PendingWake);
    for (auto& ref : pending)
        if (Component* c = ref.Get(); c && c->Owner->ActiveInHierarchy()) WakeComponent(*c);
}

void World::OnComponentAdded(Component& component) {
    if (Building > 0) {
        PendingWake.emplace_back(&component);
        return;
    }
    if (component.Owner->ActiveInHierarchy()) WakeComponent(component);
}

void World::OnActiveChanged(GameObject& object, bool nowActiveInHierarchy) {
    if (nowActiveInHierarchy)
        WakeObject(object);
    else
        SleepObject(object);
}

void World::OnEnabledChanged(Component& component) {
    // Before Awake or on an inactive object no hook runs; WakeComponent reads the Enabled flag
    // later.
    if (!component.Awoken || !component.Owner->ActiveInHierarchy()) return;
    if (component.Enabled)
        EnableComponent(component);
    else
        DisableComponent(component);
}

void World::WakeObject(GameObject& object) {
    // Indexes, not iterators: a hook may add components or children.
    for (size_t i = 0; i < object.Components.size(); ++i) {
        Component& c = *object.Components[i];
        // Components still waiting for EndBuild are left to it, so they wake with the rest of
        // their build.
        bool pendingBuild = std::any_of(PendingWake.begin(), PendingWake.end(),
                                        [&](const Ref<Component>& r) { return r.Get() == &c; });
        if (!c.Dying && !pendingBuild) WakeComponent(c);
        if (!object.ActiveInHierarchy()) return;
    }
    auto children = object.GetTransform().GetChildren();
    for (Transform* child : children)
        if (child->GetGameObject().ActiveSelf()) WakeObject(child->GetGameObject());
}

void World::SleepObject(GameObject& object) {
    for (auto& c : object.Components) {
        // Sequences end even for a disabled component, and waking the object again does not
        // restart them.
        StopSequencesOf(*c);
        if (c->Awoken && c->Enabled && c->ListIndex >= 0) DisableComponent(*c);
    }
    for (Transform* child : object.GetTransform().GetChildren())
        if (child->GetGameObject().ActiveSelf()) SleepObject(child->GetGameObject());
}

void World::WakeComponent(Component& c) {
    if (!c.Awoken) {
        // Set before the call, so a nested wake cannot run Awake twice. Awake runs even if the
        // component is disabled.
        c.Awoken = true;
        c.Awake();
    }
    // Awake may have destroyed the component, deactivated its object or got it listed already, so
    // all of this is tested afterwards.
    if (c.Dying || !c.Owner->ActiveInHierarchy()) return;
    if (c.Enabled && c.ListIndex < 0) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
    List(c);
    c.OnEnable();
    if (!c.Started) StartQueue.emplace_back(&c);
}

void World::DisableComponent(Component& c) {
    if (c.ListIndex < 0) return;
    Unlist(c);
    c.OnDisable();
}

void World::List(Component& c) {
    if (c.ListIndex >= 0) return;
    c.ListIndex = static_cast<int>(Live.size());
    Live.push_back(&c);
    ++LiveCount;
}

void World::Unlist(Component& c) {
    if (c.ListIndex < 0) return;
    // The slot is emptied, not erased, so the ListIndex of later components and a running walk
    // stay right until CompactLive.
    Live[static_cast<size_t>(c.ListIndex)] = nullptr;
    c.ListIndex = -1;
    LiveHasGaps = true;
    --LiveCount;
}

void World::CompactLive() {
    if (!LiveHasGaps || Walking > 0) return;
    std::erase(Live, nullptr);
    for (size_t i = 0; i < Live.size(); ++i)
        Live[i]->ListIndex = static_cast<int>(i);
    LiveHasGaps = false;
}

void World::RequestReparent(Transform& child, Transform* parent, bool keepWorld) {
    ENGINE_ASSERT(!parent || !parent->IsChildOf(child), "SetParent would make a transform its own ancestor");
    // Activity depends on the parents, so it is compared before and after the move, and hooks run
    // only if it flipped.
    auto apply = [&child, parent, keepWorld, this] {
        GameObject& object = child.GetGameObject();
        bool wasActive = object.ActiveInHierarchy();
        child.AttachTo(parent, keepWorld);
        bool nowActive = object.ActiveInHierarchy();
        if (wasActive != nowActive) OnActiveChanged(object, nowActive);
    };
    if (Walking > 0)
        DeferredOps.push_back(apply);
    else
        apply();
}

void World::MarkDying(GameObject& object) {
    object.Dying = true;
    object.EndLife();
    for (auto& c : object.Components) {
        c->Dying = true;
        c->EndLife();
    }
    for (Transform* child : object.GetTransform().GetChildren())
        MarkDying(child->GetGameObject());
}

void World::Destroy(GameObject& object) {
    if (object.Dying) return;
    bool wasActive = object.ActiveInHierarchy();
    // Callbacks first, while the object still reads as alive to itself.
    if (wasActive) SleepObject(object);
    MarkDying(object);
    DestroyQueue.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.Dying) return;
    StopSequencesOf(component);
    DisableComponent(component);
    component.Dying = true;
    component.EndLife();
    // The memory stays valid until ProcessDestroys, so a component may destroy itself from its own
    // hook.
    ComponentDestroyQueue.push_back(&component);
}

GameObject* World::Find(std::string_view name) const {
    for (auto& object : Objects)
        if (object->Name == name && !object->Dying && object->ActiveInHierarchy()) return object.get();
    return nullptr;
}

GameObject* World::FindIncludingInactive(std::string_view name) const {
    for (auto& object : Objects)
        if (object->Name == name && !object->Dying) return object.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& object : Objects)
        if (object->Tag == tag && !object->Dying && object->ActiveInHierarchy()) return object.get();
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (auto& object : Objects)
        if (object->Tag == tag && !object->Dying && object->ActiveInHierarchy())
            found.push_back(object.get());
    return found;
}

void World::ProcessDestroys() {
    if (DestroyQueue.empty() && ComponentDestroyQueue.empty()) return;
    // OnDestroy may queue more, so both queues are drained until empty. Components go first:
    // DestroyNow clears an object's component list, which would leave pointers in the component
    // queue dangling.
    while (!DestroyQueue.empty() || !ComponentDestroyQueue.empty()) {
        std::vector<Component*> components;
        components.swap(ComponentDestroyQueue);
        for (Component* c : components)
            DestroyComponentNow(*c);
        std::vector<GameObject*> objects;
        objects.swap(DestroyQueue);
        for (GameObject* object : objects)
            DestroyNow(*object);
    }
    // Objects are freed after the loop because the queues hold raw pointers, and a child may be
    // queued as well as its parent. A second DestroyNow on it finds no components, so OnDestroy is
    // not repeated.
    std::erase_if(Objects, [](const std::unique_ptr<GameObject>& o) { return o->Dying; });
}

void World::DestroyNow(GameObject& object) {
    // Children first, so each sees its parent still in place.
    auto children = object.GetTransform().GetChildren();
    for (Transform* child : children)
        DestroyNow(child->GetGameObject());
    for (auto& c : object.Components) {
        StopSequencesOf(*c);
        Unlist(*c);
        if (c->Awoken) c->OnDestroy();
    }
    object.Components.clear();
    object.GetTransform().AttachTo(nullptr, false);
}

void World::DestroyComponentNow(Component& component) {
    GameObject& owner = *component.Owner;
    if (component.Awoken) component.OnDestroy();
    Unlist(component);
    auto& list = owner.Components;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &component; }),
               list.end());
}

} // namespace engine
