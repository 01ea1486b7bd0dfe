#pragma once
// The weather around the truck while its object is active: rain streaks or snowflakes drawn
// over the scene.

#include "platform/engine/Component.h"

namespace game {

class WeatherEffect : public engine::Component {
public:
    enum Precipitation { Rain = 1, Snow = 2 };
    Precipitation Kind = Rain;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace game
