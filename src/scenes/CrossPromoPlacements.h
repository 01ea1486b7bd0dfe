#pragma once
// Puts the cross-promotion placements on objects of a scene description, bound by name: the
// interstitial on an object holding "CpInterBg", "CpInterHolder" (with "CpInterImage",
// "CpInterClose", "CpInterCloseIcon" and "CpInterCountdown"), and a banner on a panel whose
// button is the panel's name followed by "Btn".

#include "ads/CPBannerAd.h"
#include "ads/CPInterstitialAd.h"

#include "platform/scene/SceneObjects.h"

#include <string>

namespace scenes {

// The interstitial on the named object, hidden until the menu shows it.
game::CPInterstitialAd& AddCrossPromoInterstitial(const engine::SceneObjects& scene, const std::string& name);
void AddCrossPromoBanner(const engine::SceneObjects& scene, const std::string& name,
                         game::CPBannerAd::BannerAdType type);

} // namespace scenes
