#pragma once
// The engine runtime: owns every game object, runs the frame and the fixed physics steps, the
// timed sequences and delayed calls, loads scenes by name and holds the services.

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

struct SequenceState;

// A world-wide part of the engine (physics, tweens, audio) stepped with the frame.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void FixedUpdatesDone() {}      // after every component's FixedUpdate, before any FixedStep
    virtual void FixedStep(float /*dt*/) {} // after FixedUpdate, once per physics step
    virtual void Frame() {}                 // after Update, sequences and delayed calls
    virtual void LateFrame() {}             // after LateUpdate
};

class World {
public:
    using SceneBuilder = std::function<void(World&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code runs in; exactly one exists while the game runs.
    static World& Current();
    static bool HasCurrent();

    TimeState Time;
    Random Rng;

    // --- Frames -------------------------------------------------------------------------
    // Runs one frame that took this many real seconds.
    void Tick(float realSeconds);

    // --- Scenes -------------------------------------------------------------------------
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    // The registered scene names, in alphabetical order.
    std::vector<std::string> SceneNames() const;
    // Replaces the loaded scene at the end of the current (or next) frame. Returns false, with
    // an error message, for an unregistered name.
    bool LoadScene(const std::string& name);
    // Loads the scene now, outside any frame: for start-up.
    void LoadSceneNow(const std::string& name);
    // True from LoadScene until the scene has been replaced.
    bool IsSceneLoadPending() const { return HasPendingLoad; }
    const std::string& ActiveSceneName() const;
    Scene& ActiveScene() { return *Active; }
    Scene& PersistentScene() { return *Persistent; }
    // Called with the name of each scene once it is built.
    std::function<void(const std::string&)> OnSceneLoaded;

    // --- Objects ------------------------------------------------------------------------
    GameObject& CreateGameObject(const std::string& name, Transform* parent = nullptr);
    // Destroys at the end of the frame; Refs to it and its children read empty at once.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    // Objects built between these two wake together, after all of them exist.
    void BeginBuild();
    void EndBuild();

    // The first active object with this name or tag, in creation order; nullptr when none.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // Any object with this name, active or not.
    GameObject* FindIncludingInactive(std::string_view name) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& object : Objects) {
            if (object->IsBeingDestroyed()) continue;
            if (!includeInactive && !object->ActiveInHierarchy()) continue;
            if (T* found = object->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    // Every component of type T on objects active in the hierarchy (or all, when asked), in
    // creation order; the renderer and the UI walk these each frame.
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (auto& object : Objects) {
            if (object->IsBeingDestroyed()) continue;
            if (!includeInactive && !object->ActiveInHierarchy()) continue;
            for (T* component : object->GetComponents<T>())
                found.push_back(component);
        }
        return found;
    }
    size_t ObjectCount() const { return Objects.size(); }

    // --- Systems and services ------------------------------------------------------------
    template <class T> T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        Systems.push_back(std::move(system));
        return ref;
    }
    template <class T> T* FindSystem() const {
        for (auto& s : Systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    // Services are platform interfaces (preferences, app services, audio backend ...).
    template <class T> void Provide(std::shared_ptr<T> service) { Services[typeid(T)] = std::move(service); }
    template <class T> T* FindService() const {
        auto it = Services.find(typeid(T));
        return it == Services.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T> T& Service() const {
        T* service = FindService<T>();
        ENGINE_ASSERT(service != nullptr, "service not provided: the boot code must Provide it");
        return *service;
    }

    // --- Used by components ----------------------------------------------------------------
    SequenceHandle StartSequence(Component& owner, Sequence sequence);
    void StopSequence(const SequenceHandle& handle);
    void StopSequencesOf(const Component& owner);
    void AddInvoke(Component& owner, const std::string& name, float delay, float rate,
                   std::function<void()> call);
    bool IsInvoking(const Component& owner, const std::string* name) const;
    void CancelInvoke(const Component& owner, const std::string* name);
    void RequestReparent(Transform& child, Transform* parent, bool keepWorld);
    void OnActiveChanged(GameObject& object, bool nowActiveInHierarchy);
    void OnEnabledChanged(Component& component);
    void OnComponentAdded(Component& component);

    int LiveComponentCount() const { return LiveCount; }

private:
    struct InvokeEntry {
        Component* Owner;
        std::weak_ptr<const void> OwnerToken;
        std::string Name;
        double Due;
        float Rate; // 0 for a single call
        std::function<void()> Call;
        bool Cancelled = false;
    };

    void WakeObject(GameObject& object);
    void SleepObject(GameObject& object);
    void WakeComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void List(Component& component);
    void Unlist(Component& component);
    void MarkDying(GameObject& object);
    void FlushStarts();
    void RunFixedSteps();
    template <class Hook> void ForEachLive(Hook hook);
    void RunInvokes();
    void RunSequences();
    void ResumeSequence(SequenceState& state);
    void EndOfFrame();
    void ProcessDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void CompactLive();
    void ApplyPendingLoad();
    void UnloadActiveScene();

    std::vector<std::unique_ptr<GameObject>> Objects;
    std::vector<Component*> Live;
    int LiveCount = 0;
    bool LiveHasGaps = false;
    std::vector<Ref<Component>> StartQueue;
    std::vector<Ref<Component>> PendingWake;
    int Building = 0;
    int Walking = 0;
    std::vector<std::function<void()>> DeferredOps;
    std::vector<GameObject*> DestroyQueue;
    std::vector<Component*> ComponentDestroyQueue;
    std::vector<std::shared_ptr<SequenceState>> Sequences;
    std::vector<InvokeEntry> Invokes;
    std::map<std::string, SceneBuilder> Builders;
    std::unique_ptr<Scene> Active;
    std::unique_ptr<Scene> Persistent;
    std::string PendingLoad;
    bool HasPendingLoad = false;
    std::vector<std::unique_ptr<WorldSystem>> Systems;
    std::unordered_map<std::type_index, std::shared_ptr<void>> Services;
};

} // namespace engine
