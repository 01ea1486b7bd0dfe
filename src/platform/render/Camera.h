#pragma once
// A camera draws the scene from its object's transform while active and enabled; several
// active cameras draw in order of Depth, later ones over earlier ones.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Camera : public Component {
public:
    float FieldOfView = 60.0f; // vertical, degrees
    float NearClip = 0.3f;     // metres
    float FarClip = 1000.0f;   // metres
    int Depth = 0;
    bool ClearToSky = true; // false: only clears depth, drawing over lower cameras
    // Part of the window drawn into, as fractions of its size (x, y from the bottom left).
    float ViewportX = 0, ViewportY = 0, ViewportWidth = 1, ViewportHeight = 1;

protected:
    // Join and leave the world's RenderRegistry; a subclass that overrides them calls these.
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
