#pragma once
// A light on its object. Directional lights shine along the object's forward axis; point and
// spot lights (headlights) have a range.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType Type = LightType::Directional;
    Color LightColor{1, 0.97f, 0.9f, 1};
    float Intensity = 1.0f;
    LightShadows Shadows = LightShadows::Soft;
    float Range = 30.0f;     // metres, point and spot lights
    float SpotAngle = 50.0f; // degrees, spot lights

protected:
    // Join and leave the world's RenderRegistry; a subclass that overrides them calls these.
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
