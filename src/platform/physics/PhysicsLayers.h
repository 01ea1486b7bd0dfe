#pragma once
// Object layers as ray casts see them: a GameObject's Layer is a bit index into a layer mask.

namespace engine {

struct PhysicsLayers {
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2; // never hit by ray casts with the default mask
    static constexpr int AllLayers = ~0;
    // What a ray cast hits when no mask is given: every layer but IgnoreRaycast.
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycast);

    static constexpr int MaskOf(int layer) { return 1 << layer; }
};

} // namespace engine
