#include "scenes/CrossPromoPlacements.h"

#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"

namespace scenes {

game::CPInterstitialAd& AddCrossPromoInterstitial(const engine::SceneObjects& scene,
                                                  const std::string& name) {
    auto& ad = scene.Object(name).AddComponent<game::CPInterstitialAd>();
    ad.BgImage = &scene.Get<engine::Image>("CpInterBg");
    ad.AdHolder = &scene.Object("CpInterHolder");
    ad.AdImage = &scene.Get<engine::Image>("CpInterImage");
    ad.AdBtn = &scene.Get<engine::Button>("CpInterImage");
    ad.AdCloseBtn = &scene.Get<engine::Button>("CpInterClose");
    ad.CloseIcon = &scene.Object("CpInterCloseIcon");
    ad.CountdownText = &scene.Object("CpInterCountdown");
    // Keyboard and pad players close it as a finger does, once its countdown allows.
    auto& scope = scene.Object("CpInterHolder").AddComponent<engine::FocusScope>();
    scope.FirstSelected = ad.AdCloseBtn;
    scope.Cancel = ad.AdCloseBtn;
    ad.BeforeAdLoadSetup(); // the scene opens with the ad hidden, before its first frame
    return ad;
}

void AddCrossPromoBanner(const engine::SceneObjects& scene, const std::string& name,
                         game::CPBannerAd::BannerAdType type) {
    auto& banner = scene.Object(name).AddComponent<game::CPBannerAd>();
    banner.bannerAdType = type;
    // The name is derived from the panel: "CpIconBanner" looks up "CpIconBannerBtn".
    banner.MyAdBtn = &scene.Get<engine::Button>(name + "Btn");
}

} // namespace scenes
