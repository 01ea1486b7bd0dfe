/*
 * Moves an object's parts along clips, one layer per bool parameter. SetBool only records where a
 * layer should go; Advance, called from Update or FixedUpdate as UpdateMode says, steps the
 * layer's clock towards that end, and Apply writes the sampled pose onto the parts. Poses are
 * offsets from the rest pose that Bind stored, so small errors do not build up from step to step.
 */
#include "platform/animation/Animator.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

#include <algorithm>

namespace engine {

void Animator::AddBool(const std::string& parameter, AnimationClip clip) {
    Layer* layer = Find(parameter);
    // Growing Layers may move its elements, so a Layer pointer from Find must not be kept across
    // AddBool.
    if (!layer) layer = &Layers.emplace_back();
    *layer = Layer{parameter, std::move(clip), false, 0, {}};
    // Before Awake the clip is only stored. Afterwards it binds here, and Bind takes the pose the
    // parts have now as their rest pose, so they should be at rest.
    if (PartsBound) Bind(*layer);
}

bool Animator::SetBool(const std::string& parameter, bool value) {
    Layer* layer = Find(parameter);
    if (!layer) {
        Log::Warning("Animator on '" + GetGameObject().Name + "' has no parameter '" + parameter + "'");
        return false;
    }
    layer->Value = value;
    return true;
}

bool Animator::GetBool(const std::string& parameter) const {
    const Layer* layer = Find(parameter);
    return layer && layer->Value;
}

bool Animator::HasParameter(const std::string& parameter) const {
    return Find(parameter) != nullptr;
}

float Animator::Progress(const std::string& parameter) const {
    const Layer* layer = Find(parameter);
    if (!layer) return 0;
    float length = layer->Clip.Length();
    // A clip of length 0 has no position between its ends, so the parameter's value alone decides
    // between 0 and 1.
    return length > 0 ? std::clamp(layer->Seconds / length, 0.0f, 1.0f) : (layer->Value ? 1.0f : 0.0f);
}

// Comparing floats exactly works because Advance clamps to the very target value tested here.
bool Animator::IsMoving() const {
    for (const Layer& layer : Layers)
        if (layer.Seconds != (layer.Value ? layer.Clip.Length() : 0.0f)) return true;
    return false;
}

void Animator::Awake() {
    PartsBound = true;
    for (Layer& layer : Layers)
        Bind(layer);
}

void Animator::Update() {
    if (UpdateMode == AnimatorUpdateMode::Normal) Advance(Time::DeltaTime());
    if (UpdateMode == AnimatorUpdateMode::UnscaledTime) Advance(Time::UnscaledDeltaTime());
}

void Animator::FixedUpdate() {
    if (UpdateMode == AnimatorUpdateMode::AnimatePhysics) Advance(Time::FixedDeltaTime());
}

Animator::Layer* Animator::Find(const std::string& parameter) {
    for (Layer& layer : Layers)
        if (layer.Parameter == parameter) return &layer;
    return nullptr;
}

const Animator::Layer* Animator::Find(const std::string& parameter) const {
    // The cast selects the non-const overload, which changes nothing itself, so the search is
    // written once and this does not call itself.
    return const_cast<Animator*>(this)->Find(parameter);
}

// Finds each track's part and keeps the pose it rests in, which the keys are relative to.
void Animator::Bind(Layer& layer) {
    layer.Parts.clear();
    for (const AnimationTrack& track : layer.Clip.Tracks) {
        Transform* part = track.Path.empty() ? &GetTransform() : GetTransform().Find(track.Path);
        if (!part) {
            Log::Warning("Animator on '" + GetGameObject().Name + "': clip '" + layer.Parameter +
                         "' moves '" + track.Path + "', which is not below it");
            // An empty entry keeps Parts in step with the clip's Tracks, which Apply pairs by
            // index.
            layer.Parts.push_back({});
            continue;
        }
        layer.Parts.push_back({&part->GetGameObject(), part->LocalPosition, part->LocalRotation});
    }
}

void Animator::Advance(float seconds) {
    for (Layer& layer : Layers) {
        float target = layer.Value ? layer.Clip.Length() : 0.0f;
        if (layer.Seconds == target) continue;
        // The clamp stops a large step from overshooting: at 0.95 of a 1 second clip, a step of
        // 0.1 gives 1, not 1.05, and the next call skips the layer.
        layer.Seconds = target > layer.Seconds ? std::min(target, layer.Seconds + seconds)
                                               : std::max(target, layer.Seconds - seconds);
        Apply(layer);
    }
}

void Animator::Apply(Layer& layer) {
    for (size_t i = 0; i < layer.Parts.size(); ++i) {
        GameObject* part = layer.Parts[i].Part.Get();
        // The part was not found at binding, or its reference no longer leads to an object; the
        // other parts still move.
        if (!part) continue;
        AnimationPose pose = layer.Clip.Sample(layer.Clip.Tracks[i], layer.Seconds);
        Transform& t = part->GetTransform();
        // This sets the pose outright, so when two layers move the same part in one step their
        // offsets do not add up: the later layer wins.
        t.LocalPosition = layer.Parts[i].RestPosition + pose.Position;
        t.LocalRotation = (layer.Parts[i].RestRotation * pose.Rotation).Normalized();
    }
}

} // namespace engine
