#include "scenes/CrossPromoScene.h"

#include "ads/CPBannerAd.h"
#include "ads/CPInterstitialAd.h"
#include "scenes/SceneUi.h"

namespace scenes {
namespace {

using ui::Place;

void BuildInterstitial(engine::World& world, engine::GameObject& canvas, game::CPInterstitialAd& ad) {
    ad.BgImage = &ui::Image(world, "CpInterBg", canvas, Place{.Stretch = true}, {0, 0, 0, 0.75f});
    engine::GameObject& holder = ui::Rect(world, "CpInterHolder", canvas, Place{.Size = {1280, 720}});
    ad.AdHolder = &holder;
    engine::Image& picture =
        ui::Image(world, "CpInterImage", holder, Place{.Stretch = true}, {1, 1, 1, 1}, 24);
    ad.AdImage = &picture;
    ad.AdBtn = &picture.GetGameObject().AddComponent<engine::Button>();
    engine::Button& close = ui::Button(world, "CpInterClose", holder, Place{{1, 1}, {40, 40}, {110, 110}}, "",
                                       {0.15f, 0.15f, 0.18f, 0.9f});
    ad.AdCloseBtn = &close;
    ad.CloseIcon =
        &ui::Label(world, "CpInterCloseIcon", close.GetGameObject(), Place{.Stretch = true}, "X", 60)
             .GetGameObject();
    ad.CountdownText =
        &ui::Label(world, "CpInterCountdown", close.GetGameObject(), Place{.Stretch = true}, "", 56)
             .GetGameObject();
}

void BuildBanner(engine::World& world, engine::GameObject& canvas, const std::string& name,
                 game::CPBannerAd::BannerAdType type, const Place& place) {
    engine::GameObject& holder = ui::Rect(world, name, canvas, place);
    auto& banner = holder.AddComponent<game::CPBannerAd>();
    banner.bannerAdType = type;
    engine::Image& face = ui::Image(world, name + "Btn", holder, Place{.Stretch = true}, {1, 1, 1, 1}, 20);
    banner.MyAdBtn = &face.GetGameObject().AddComponent<engine::Button>();
}

} // namespace

void BuildCrossPromoScene(engine::World& world) {
    engine::GameObject& canvas = ui::Canvas(world, "CrossPromoCanvas");
    ui::Image(world, "ModePage", canvas, Place{.Stretch = true}, {0.35f, 0.6f, 0.85f, 1});
    ui::Label(world, "ModeTitle", canvas, Place{{0.5f, 1}, {0, -120}, {1200, 120}}, "Choose a mode", 90);
    engine::Button& hill =
        ui::Button(world, "HillModeBtn", canvas, Place{{0.5f, 0.5f}, {-300, 0}, {480, 200}}, "Hill",
                   {0.95f, 0.55f, 0.15f, 1});
    ui::Button(world, "OffroadModeBtn", canvas, Place{{0.5f, 0.5f}, {300, 0}, {480, 200}}, "Offroad",
               {0.45f, 0.7f, 0.25f, 1});
    BuildBanner(world, canvas, "CpIconBanner", game::CPBannerAd::BannerAdType::Icon,
                Place{{0, 0}, {60, 60}, {220, 220}});
    BuildBanner(world, canvas, "CpRectBanner", game::CPBannerAd::BannerAdType::Rect,
                Place{{1, 0}, {-60, 60}, {520, 260}});
    engine::GameObject& overlay = ui::Canvas(world, "CpInterCanvas", 10);
    auto& ad = overlay.AddComponent<game::CPInterstitialAd>();
    BuildInterstitial(world, overlay, ad);
    // The mode page's calling contract: show the ad when it can be shown, then go on at once.
    engine::Ref<game::CPInterstitialAd> handle(&ad);
    hill.OnClick.AddListener([handle] {
        if (handle && handle->CanShowAd()) handle->ShowAd();
    });
}

} // namespace scenes
