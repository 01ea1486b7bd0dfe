#include "scenes/LoadingSceneAds.h"

#include "ads/AdsManager.h"
#include "scenes/SceneUi.h"

#include "platform/engine/World.h"

namespace scenes {
namespace {
constexpr int NoticeSortOrder = 900; // the ad overlay draws at 1000
}

using game::AdsManager;
using game::Banner_Admob;

void AddAdsManagerObject(engine::World& world) {
    // Its own canvas, under the ad overlay and above the scenes' screens, draws the notice.
    engine::GameObject& object = ui::Canvas(world, "AdsManager", NoticeSortOrder);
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
    engine::GameObject& notice =
        ui::Image(world, "AdMayAppearPanel", object, {.Stretch = true}, {0.05f, 0.07f, 0.1f, 0.8f})
            .GetGameObject();
    engine::GameObject& card = ui::Image(world, "AdMayAppearCard", notice, {{0.5f, 0.5f}, {0, 0}, {900, 220}},
                                         {1.0f, 0.72f, 0.15f, 1}, 40)
                                   .GetGameObject();
    ui::Label(world, "AdMayAppearText", card, {.Stretch = true}, "An ad may appear...", 64,
              {0.15f, 0.17f, 0.2f, 1})
        .Bold = true;
    notice.SetActive(false);
    ads.AdMayAppearPanel = &notice;
}

} // namespace scenes
