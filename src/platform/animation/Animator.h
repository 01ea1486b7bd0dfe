#pragma once
// Plays clips on an object's parts from bool parameters, as a gate opens while "GateOpen" is
// true: while its parameter is true a clip plays towards its end and holds there; while false
// it plays back to its start. Turning a parameter round midway reverses from where the parts
// are. A part that carries a kinematic Rigidbody takes its colliders along at the next physics
// step, so what the player sees is what the truck hits.

#include "platform/animation/AnimationClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace engine {

enum class AnimatorUpdateMode {
    Normal,         // in Update, on scaled frame time
    AnimatePhysics, // in FixedUpdate, one physics step at a time, in step with the colliders
    UnscaledTime,   // in Update, on real time: moves on while the game is paused
};

class Animator : public Component {
public:
    AnimatorUpdateMode UpdateMode = AnimatorUpdateMode::AnimatePhysics;

    // Adds a bool parameter, false at first, that drives the clip. A second clip for the same
    // name replaces the first.
    void AddBool(const std::string& parameter, AnimationClip clip);
    // Sets a parameter; false, with a warning naming the object, for a name it does not have.
    bool SetBool(const std::string& parameter, bool value);
    // The parameter's value; false for a name it does not have.
    bool GetBool(const std::string& parameter) const;
    bool HasParameter(const std::string& parameter) const;
    // Where the parameter's clip stands: 0 at its start (at rest) .. 1 at its end.
    float Progress(const std::string& parameter) const;
    // Whether any clip is still on its way to where its parameter sends it.
    bool IsMoving() const;

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    struct BoundPart {
        Ref<GameObject> Part; // empty when the track's path was not found
        Vector3 RestPosition;
        Quaternion RestRotation;
    };
    struct Layer {
        std::string Parameter;
        AnimationClip Clip;
        bool Value = false;
        float Seconds = 0;            // position in the clip
        std::vector<BoundPart> Parts; // one per track
    };

    Layer* Find(const std::string& parameter);
    const Layer* Find(const std::string& parameter) const;
    void Bind(Layer& layer);
    void Advance(float seconds);
    void Apply(Layer& layer);

    std::vector<Layer> Layers;
    bool PartsBound = false; // after Awake, clips added later bind at once
};

} // namespace engine
