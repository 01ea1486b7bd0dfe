#pragma once
// The garage's orbiting camera: it circles the vehicle on the stand and looks at it, drifting
// slowly on its own and following the player's horizontal drag, while the view narrows during a
// drag and widens again after. The mouse wheel or a pinch zooms the resting view within the same
// field-of-view range. The orbit step is per frame, as the drag is; the drift is given per frame
// of a 60 Hz display and keeps its speed at any frame rate.

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class CameraRotation : public engine::Component {
public:
    float cameraRotateSpeed = 5;                 // degrees per frame for a full unit of drag
    engine::Ref<engine::GameObject> vehicleRoot; // the point circled and looked at
    float x = 0;                                 // the orbit step, degrees per frame, smoothed
    bool IsCameraStop = false;                   // when set the camera does nothing

    static constexpr float NarrowFieldOfView = 50; // degrees, while dragging and fully zoomed
    static constexpr float WideFieldOfView = 60;   // degrees, at rest
    static constexpr float ZoomDegreesPerNotch = 2;

    // How far the resting view is zoomed in, 0 .. the range's width, in degrees.
    float ZoomIn() const { return Zoom; }

protected:
    void Update() override;

private:
    void Orbit();
    float Zoom = 0;
};

} // namespace game
