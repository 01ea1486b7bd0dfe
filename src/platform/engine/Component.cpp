/*
 * Passes a component's requests to its World, which is reached through the owning GameObject and
 * runs the sequences and delayed calls. GameObject::Attach sets Owner, so a component's
 * constructor must not use these methods.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace engine {

Transform& Component::GetTransform() const {
    return Owner->GetTransform();
}

World& Component::GetWorld() const {
    return Owner->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (Enabled == enabled || Dying) return;
    // Changed before the world is told, so IsActiveAndEnabled already gives the new answer during
    // that call.
    Enabled = enabled;
    GetWorld().OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    // The flags come first because ActiveInHierarchy has to walk up the parents.
    return Enabled && !Dying && Awoken && Owner->ActiveInHierarchy();
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return GetWorld().StartSequence(*this, std::move(sequence));
}

void Component::StopSequence(const SequenceHandle& handle) {
    GetWorld().StopSequence(handle);
}

void Component::StopAllSequences() {
    GetWorld().StopSequencesOf(*this);
}

void Component::Invoke(const std::string& name, float delaySeconds, std::function<void()> call) {
    // Shares AddInvoke with InvokeRepeating; the rate of 0 sets a single call apart.
    GetWorld().AddInvoke(*this, name, delaySeconds, 0.0f, std::move(call));
}

void Component::InvokeRepeating(const std::string& name, float delaySeconds, float rateSeconds,
                                std::function<void()> call) {
    GetWorld().AddInvoke(*this, name, delaySeconds, rateSeconds, std::move(call));
}

bool Component::IsInvoking(const std::string& name) const {
    return GetWorld().IsInvoking(*this, &name);
}

bool Component::IsInvoking() const {
    // A null name asks about any call of this component, as it cancels all of them in
    // CancelInvoke.
    return GetWorld().IsInvoking(*this, nullptr);
}

void Component::CancelInvoke(const std::string& name) {
    GetWorld().CancelInvoke(*this, &name);
}

void Component::CancelInvoke() {
    GetWorld().CancelInvoke(*this, nullptr);
}

} // namespace engine
