/*
 * Puts a light in its world's RenderRegistry when enabled and removes it when disabled.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderRegistry.h"

namespace engine {

void Light::OnEnable() {
    RenderRegistry::Of(GetWorld()).Lights.Add(*this);
}

void Light::OnDisable() {
    RenderRegistry::Of(GetWorld()).Lights.Remove(*this);
}

} // namespace engine
