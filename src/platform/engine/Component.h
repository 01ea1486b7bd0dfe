#pragma once
// Behaviour attached to a game object. The world calls its hooks in this order: Awake (on
// creation, or first activation), OnEnable, Start (before its first Update), then every frame
// FixedUpdate (per physics step), Update and LateUpdate; OnDisable and OnDestroy at the end.

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"

#include <functional>
#include <string>

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& GetGameObject() const { return *Owner; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool IsEnabled() const { return Enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;

    // Timed sequences: start one owned by this component. It runs at once up to its first wait,
    // then resumes after Update each frame its wait is over. It ends when stopped, when this
    // component is destroyed, or when its object is deactivated. Returns an empty handle (and
    // does not run) when the object is inactive.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(const SequenceHandle& handle);
    void StopAllSequences();

    // Named delayed calls on the scaled clock: not advanced while the time scale is 0.
    // They go on while the object is inactive and end with this component.
    void Invoke(const std::string& name, float delaySeconds, std::function<void()> call);
    void InvokeRepeating(const std::string& name, float delaySeconds, float rateSeconds,
                         std::function<void()> call);
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;
    void CancelInvoke(const std::string& name);
    void CancelInvoke();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Physics callbacks with the other object; its tag is other.Tag.
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnTriggerStay(GameObject& /*other*/) {}
    virtual void OnTriggerExit(GameObject& /*other*/) {}
    virtual void OnCollisionEnter(GameObject& /*other*/) {}

private:
    friend class World;
    friend class GameObject;

    GameObject* Owner = nullptr;
    bool Enabled = true;
    bool Awoken = false;
    bool Started = false;
    bool Dying = false;
    int ListIndex = -1; // place in the world's list of live components, -1 when not listed
};

} // namespace engine
