#include "scenes/LoadingSceneAds.h"

#include "ads/AdsManager.h"

#include "platform/scene/SceneObjects.h"

namespace scenes {

using game::AdsManager;
using game::Banner_Admob;

void AddAdsManager(const engine::SceneObjects& scene) {
    // Its own canvas, under the ad overlay and above the scenes' screens, draws the notice; the
    // notice is a child of the manager, so it survives scene loads with it.
    AdsManager& ads = scene.Object("AdsManager").AddComponent<AdsManager>();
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
    ads.AdMayAppearPanel = &scene.Object("AdMayAppearPanel");
    ads.ShareBannerAreas();
}

} // namespace scenes
