/*
 * Adds a camera to its world's render registry when enabled and removes it when disabled.
 */
#include "platform/render/Camera.h"

#include "platform/render/RenderRegistry.h"

namespace engine {

void Camera::OnEnable() {
    RenderRegistry::Of(GetWorld()).Cameras.Add(*this);
}

void Camera::OnDisable() {
    RenderRegistry::Of(GetWorld()).Cameras.Remove(*this);
}

} // namespace engine
