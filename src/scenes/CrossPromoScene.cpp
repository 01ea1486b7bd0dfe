#include "scenes/CrossPromoScene.h"

#include "scenes/CrossPromoPlacements.h"

#include "platform/engine/World.h"
#include "platform/scene/SceneBuilder.h"

namespace scenes {

void BuildCrossPromoScene(engine::World& world) {
    engine::SceneObjects scene = engine::SceneBuilder::Load(world, CrossPromoSceneName);
    AddCrossPromoBanner(scene, "CpIconBanner", game::CPBannerAd::BannerAdType::Icon);
    AddCrossPromoBanner(scene, "CpRectBanner", game::CPBannerAd::BannerAdType::Rect);
    game::CPInterstitialAd& ad = AddCrossPromoInterstitial(scene, "CpInterCanvas");
    // The mode page's calling contract: show the ad when it can be shown, then go on at once.
    engine::Ref<game::CPInterstitialAd> handle(&ad);
    scene.Get<engine::Button>("HillModeBtn").OnClick.AddListener([handle] {
        if (handle && handle->CanShowAd()) handle->ShowAd();
    });
}

} // namespace scenes
