/*
 * Holds the scene's precipitation setting while enabled.
 */
#include "level/WeatherEffect.h"

#include "platform/engine/World.h"
#include "platform/render/RenderSettings.h"

namespace game {

void WeatherEffect::OnEnable() {
    if (auto* settings = GetWorld().FindService<engine::RenderSettings>()) settings->Precipitation = Kind;
}

void WeatherEffect::OnDisable() {
    auto* settings = GetWorld().FindService<engine::RenderSettings>();
    // Clears only its own kind: if snow has since replaced rain, disabling the rain leaves the
    // snow.
    if (settings && settings->Precipitation == Kind) settings->Precipitation = 0;
}

} // namespace game
