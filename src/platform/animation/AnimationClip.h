#pragma once
// A short keyframed motion of parts of an object (a gate's door swinging or sliding): per part a
// list of poses over time, relative to the pose the part rests in. Clips are plain data, shared
// by any number of animators.

#include "platform/engine/Math.h"
#include "platform/tween/Ease.h"

#include <string>
#include <vector>

namespace engine {

// One pose of a part at a moment of the clip, relative to its resting local pose: Position is
// added to the rest position (in the parent's space), Rotation turns the part about its own
// axes after its rest rotation.
struct AnimationKey {
    float Time = 0; // seconds from the clip's start
    Vector3 Position;
    Quaternion Rotation;
};

// The keys of one part, found by its path of child names below the animator's object
// ("Door", "Frame/Bar"); an empty path moves the animator's own object.
struct AnimationTrack {
    std::string Path;
    std::vector<AnimationKey> Keys; // in time order
};

// The offset a track gives its part at a moment.
struct AnimationPose {
    Vector3 Position;
    Quaternion Rotation;
};

class AnimationClip {
public:
    std::string Name;
    std::vector<AnimationTrack> Tracks;
    // Shapes the time between two keys; the default eases in and out, as a door moves.
    Ease Curve = Ease::InOutSine;

    // Seconds up to the last key of any track; 0 for an empty clip.
    float Length() const;
    // The track's offset at this time, clamped to the clip; the rest pose for a track without keys.
    AnimationPose Sample(const AnimationTrack& track, float seconds) const;

    // A part turning from rest by degrees about its own axis (its origin is the hinge).
    static AnimationClip Swing(std::string path, Vector3 axis, float degrees, float seconds = 1.0f);
    // A part moving from rest by offset (in its parent's space).
    static AnimationClip Slide(std::string path, Vector3 offset, float seconds = 1.0f);
};

} // namespace engine
