#include "scenes/CrossPromoScene.h"

#include "ads/CPBannerAd.h"
#include "ads/CPInterstitialAd.h"

#include "platform/engine/World.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/ui/Text.h"

namespace scenes {
namespace {

void BindInterstitial(const engine::SceneObjects& scene, game::CPInterstitialAd& ad) {
    ad.BgImage = &scene.Get<engine::Image>("CpInterBg");
    ad.AdHolder = &scene.Object("CpInterHolder");
    ad.AdImage = &scene.Get<engine::Image>("CpInterImage");
    ad.AdBtn = &scene.Get<engine::Button>("CpInterImage");
    ad.AdCloseBtn = &scene.Get<engine::Button>("CpInterClose");
    ad.CloseIcon = &scene.Object("CpInterCloseIcon");
    ad.CountdownText = &scene.Object("CpInterCountdown");
}

void AddBanner(const engine::SceneObjects& scene, const std::string& name,
               game::CPBannerAd::BannerAdType type) {
    auto& banner = scene.Object(name).AddComponent<game::CPBannerAd>();
    banner.bannerAdType = type;
    banner.MyAdBtn = &scene.Get<engine::Button>(name + "Btn");
}

} // namespace

void BuildCrossPromoScene(engine::World& world) {
    engine::SceneObjects scene = engine::SceneBuilder::Load(world, CrossPromoSceneName);
    AddBanner(scene, "CpIconBanner", game::CPBannerAd::BannerAdType::Icon);
    AddBanner(scene, "CpRectBanner", game::CPBannerAd::BannerAdType::Rect);
    auto& ad = scene.Object("CpInterCanvas").AddComponent<game::CPInterstitialAd>();
    BindInterstitial(scene, ad);
    // The mode page's calling contract: show the ad when it can be shown, then go on at once.
    engine::Ref<game::CPInterstitialAd> handle(&ad);
    scene.Get<engine::Button>("HillModeBtn").OnClick.AddListener([handle] {
        if (handle && handle->CanShowAd()) handle->ShowAd();
    });
}

} // namespace scenes
