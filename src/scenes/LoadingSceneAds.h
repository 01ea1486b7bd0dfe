#pragma once
// The ads manager of the first scene, on the description's "AdsManager" canvas: the designer's
// unit ids, banner slots, content rating and the notice panel shown before interstitials.

namespace engine {
class SceneObjects;
}

namespace scenes {
void AddAdsManager(const engine::SceneObjects& scene);
}
