/*
 * Builds the preset skies. Each factory hands its gradient colours to one helper, which allocates
 * a new SkyboxMaterial on every call, so editing a returned sky leaves the others as they are.
 */
#include "platform/render/Material.h"

namespace engine {
namespace {

std::shared_ptr<SkyboxMaterial> Sky(const char* name, Color top, Color horizon, Color bottom) {
    auto sky = std::make_shared<SkyboxMaterial>();
    sky->Name = name;
    sky->Top = top;
    sky->Horizon = horizon;
    sky->Bottom = bottom;
    return sky;
}

} // namespace

std::shared_ptr<SkyboxMaterial> SkyboxMaterial::GreenDay() {
    return Sky("GreenSky", {0.33f, 0.55f, 0.92f, 1}, {0.75f, 0.86f, 0.96f, 1}, {0.55f, 0.6f, 0.6f, 1});
}

std::shared_ptr<SkyboxMaterial> SkyboxMaterial::Snow() {
    return Sky("SnowSky", {0.6f, 0.64f, 0.7f, 1}, {0.83f, 0.85f, 0.88f, 1}, {0.7f, 0.72f, 0.75f, 1});
}

std::shared_ptr<SkyboxMaterial> SkyboxMaterial::Rain() {
    auto sky = Sky("RainSky", {0.2f, 0.22f, 0.26f, 1}, {0.36f, 0.38f, 0.42f, 1}, {0.25f, 0.26f, 0.28f, 1});
    // Makes the dome follow the sun in part: at intensity 3 its colours scale by 1 + 0.45 * (3 -
    // 1) = 1.9.
    sky->SunResponse = 0.45f;
    return sky;
}

std::shared_ptr<SkyboxMaterial> SkyboxMaterial::Night() {
    auto sky = Sky("NightSky", {0.02f, 0.04f, 0.13f, 1}, {0.07f, 0.1f, 0.22f, 1}, {0.03f, 0.04f, 0.08f, 1});
    sky->Stars = 0.9f;
    return sky;
}

} // namespace engine
