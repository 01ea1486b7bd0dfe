/*
 * Derives world-space values by walking up the parents on each call; only local values are stored,
 * so moving a parent moves its children with no update pass. The setters do the reverse and
 * convert a world value into the parent's space. SetParent goes through the world, which calls
 * AttachTo when the hierarchy may change.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector3 Transform::Position() const {
    return ParentTransform ? ParentTransform->TransformPoint(LocalPosition) : LocalPosition;
}

Quaternion Transform::Rotation() const {
    // Normalising at each level keeps rounding errors from growing with depth, which Inverse
    // relies on.
    return ParentTransform ? (ParentTransform->Rotation() * LocalRotation).Normalized() : LocalRotation;
}

Vector3 Transform::LossyScale() const {
    return ParentTransform ? Vector3::Scale(ParentTransform->LossyScale(), LocalScale) : LocalScale;
}

void Transform::SetPosition(Vector3 world) {
    LocalPosition = ParentTransform ? ParentTransform->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quaternion world) {
    LocalRotation = ParentTransform ? (ParentTransform->Rotation().Inverse() * world).Normalized() : world;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move: with a position of (10, 0, 0), scale 2 and no rotation, local
    // (3, 0, 0) becomes (16, 0, 0).
    return Position() + Rotation() * Vector3::Scale(LossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 scale = LossyScale();
    Vector3 rotated = Rotation().Inverse() * (world - Position());
    // An axis scaled to zero cannot be undone, so it is divided by 1 to keep infinities out of the
    // result.
    auto safe = [](float v) { return std::fabs(v) < 1e-8f ? 1.0f : v; };
    return {rotated.x / safe(scale.x), rotated.y / safe(scale.y), rotated.z / safe(scale.z)};
}

void Transform::LookAt(Vector3 worldTarget) {
    Vector3 dir = (worldTarget - Position()).Normalized();
    // The length is either 0, when the target is at this position, or about 1; with no direction
    // the rotation stays as it is.
    if (dir.Length() < 0.5f) return;
    float yaw = std::atan2(dir.x, dir.z) * 180.0f / 3.14159265f;
    // A positive turn about x tips the forward axis down, so looking up needs a negative pitch:
    // straight up gives -90.
    float pitch = -std::asin(std::clamp(dir.y, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
    SetRotation(Quaternion::Euler(pitch, yaw, 0));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    Owner.GetWorld().RequestReparent(*this, parent, keepWorld);
}

void Transform::AttachTo(Transform* parent, bool keepWorld) {
    // World values must be read before the parent changes. The local scale is kept as it is, so
    // the world scale may change even with keepWorld.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    if (ParentTransform) {
        auto& siblings = ParentTransform->Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    ParentTransform = parent;
    if (parent) parent->Children.push_back(this);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < ChildCount() ? Children[static_cast<size_t>(index)] : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* child : Children) {
        if (child->Owner.Name != head) continue;
        if (slash == std::string_view::npos) return child;
        // When siblings share a name, a failed search below one moves on to the next: "a/b" finds
        // b under the second "a" if the first has none.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* child : Children) {
        if (child->Owner.Name == name) return child;
        if (Transform* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->ParentTransform)
        t = t->ParentTransform;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->ParentTransform)
        if (t == &ancestor) return true;
    return false;
}

} // namespace engine
