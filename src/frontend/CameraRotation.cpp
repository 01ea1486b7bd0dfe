#include "frontend/CameraRotation.h"

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace game {
namespace {
constexpr float MaxDrag = 2;      // "Mouse X" units a frame counted at most
constexpr float IdleDrag = 0.01f; // the drift, as a drag of this size in a frame of a 60 Hz display
constexpr float DriftRate = 60;   // frames a second the drift's step is given for
constexpr float Smoothing = 5;    // per second

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
} // namespace

void CameraRotation::Update() {
    if (IsCameraStop) return;
    auto* camera = GetGameObject().GetComponent<engine::Camera>();
    auto* ui = GetWorld().FindService<engine::UiSystem>();
    float t = engine::Time::DeltaTime();
    float k = Clamp01(Smoothing * t);
    const float range = WideFieldOfView - NarrowFieldOfView;
    bool held = ui && ui->Pointer().IsHeld();
    if (ui) Zoom = std::clamp(Zoom + ui->Pointer().ZoomDelta() * ZoomDegreesPerNotch, 0.0f, range);
    if (held) {
        float d = std::clamp(ui->Pointer().AxisMouseX(), -MaxDrag, MaxDrag);
        x += (cameraRotateSpeed * d - x) * k;
        if (camera) {
            camera->FieldOfView = std::clamp(camera->FieldOfView, NarrowFieldOfView, WideFieldOfView);
            camera->FieldOfView += (NarrowFieldOfView - camera->FieldOfView) * Clamp01(t);
        }
    } else {
        // A drag is counted in the frame it moved in; the drift keeps its speed in degrees a
        // second, however many frames a second are drawn.
        x += (cameraRotateSpeed * IdleDrag * t * DriftRate - x) * k;
        if (camera) camera->FieldOfView += (WideFieldOfView - Zoom - camera->FieldOfView) * Clamp01(t);
    }
    Orbit();
}

void CameraRotation::Orbit() {
    engine::GameObject* root = vehicleRoot.Get();
    if (!root) return;
    engine::Transform& self = GetTransform();
    engine::Vector3 pivot = root->GetTransform().Position();
    engine::Quaternion turn = engine::Quaternion::AngleAxis(x, engine::Vector3::Up());
    // Turning the offset about the vertical axis keeps the camera's height and distance from the
    // pivot.
    self.SetPosition(pivot + turn * (self.Position() - pivot));
    self.LookAt(pivot);
}

} // namespace game
