#pragma once
// The ads manager object of the first scene, with the designer's unit ids, banner slots, content
// rating and the notice panel shown before interstitials.

namespace engine {
class World;
}

namespace scenes {
void AddAdsManagerObject(engine::World& world);
}
