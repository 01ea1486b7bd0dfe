#include "scenes/LoadingSceneAds.h"

#include "ads/AdsManager.h"

#include "platform/engine/World.h"

namespace scenes {

using game::AdsManager;
using game::Banner_Admob;

void AddAdsManagerObject(engine::World& world) {
    engine::GameObject& object = world.CreateGameObject("AdsManager");
    AdsManager& ads = object.AddComponent<AdsManager>();
    ads.Macr = AdsManager::MaximumAdContentRatting::T;
    ads.InterstitialAdId_Admob = "cargo-truck/interstitial";
    ads.RewardedAdId_Admob = "cargo-truck/rewarded";
    ads.RewardedInterstitialAdId_Admob = "cargo-truck/rewarded-interstitial";
    ads.bannerAd_Admob = {
        Banner_Admob("cargo-truck/banner-top", Banner_Admob::BannerPositions::TopCentre,
                     Banner_Admob::BannerSizes::Standard_320x50),
        Banner_Admob("cargo-truck/banner-rectangle", Banner_Admob::BannerPositions::BottomLeft,
                     Banner_Admob::BannerSizes::MediumRectangle_300x250),
    };

    // The notice is a child of the manager, so it survives scene loads with it.
    engine::GameObject& notice = world.CreateGameObject("AdMayAppearPanel", &object.GetTransform());
    notice.SetActive(false);
    ads.AdMayAppearPanel = &notice;
}

} // namespace scenes
