/*
 * Checks how scripted ads appear on screen by ticking a world and looking up, by name, the objects
 * that the overlay shows there. The fixture installs the UI system first, then the network, then
 * the overlay, and keeps a shared pointer to that network so tests can load and show ads directly.
 * Frames are run after each load, show or click before the result is looked at.
 */
#include "platform/ads/AdOverlay.h"
#include "platform/ads/ScriptedAdNetworkPump.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace {

constexpr float Frame = 1.0f / 60;

class AdOverlayTest : public ::testing::Test {
protected:
    AdOverlayTest() {
        engine::UiSystem::Install(World);
        Network->Settings.ShowSeconds = -1.0f; // the player closes
        Network->Settings.RewardSeconds = 3.0f;
        engine::InstallScriptedAdNetwork(World, Network);
        engine::AdOverlay::Install(World, Network);
    }
    void Run(float seconds) {
        // Runs whole frames, so the time can overshoot by up to one: 0.1 s is about six ticks.
        for (float t = 0; t < seconds; t += Frame)
            World.Tick(Frame);
    }
    engine::GameObject* Active(const std::string& name) { return World.Find(name); }
    std::string TextOf(const std::string& name) {
        // Searches inactive objects too, and returns a marker text when nothing is found, so a
        // missing label fails the comparison instead of dereferencing null.
        engine::GameObject* object = World.FindIncludingInactive(name);
        return object ? object->GetComponent<engine::Text>()->GetText() : "(missing)";
    }

    engine::World World;
    std::shared_ptr<engine::ScriptedAdNetwork> Network = std::make_shared<engine::ScriptedAdNetwork>();
};

TEST_F(AdOverlayTest, RewardedAdCountsDownToItsRewardAndClosesOnTheButton) {
    std::shared_ptr<engine::RewardedAd> ad;
    Network->LoadRewardedAd("rewarded", {}, [&](auto loaded, auto) { ad = loaded; });
    Run(0.1f);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(Active("AdFullScreen"), nullptr);
    bool rewarded = false;
    ad->Show([&](const engine::Reward&) { rewarded = true; });
    Run(0.5f);
    ASSERT_NE(Active("AdFullScreen"), nullptr);
    // About 2.5 of the 3 seconds remain here, so part seconds are not cut off the number shown.
    EXPECT_EQ(TextOf("AdCountdown"), "Reward in 3 s");
    EXPECT_EQ(TextOf("AdCloseButtonLabel"), "Skip");
    // This passes the reward at 3 s. The negative ShowSeconds keeps the ad open, so its labels can
    // still be read.
    Run(3.0f);
    EXPECT_TRUE(rewarded);
    EXPECT_EQ(TextOf("AdCountdown"), "Reward earned!");
    EXPECT_EQ(TextOf("AdCloseButtonLabel"), "Close");

    ASSERT_TRUE(Active("AdCloseButton")->GetComponent<engine::Button>()->Click());
    Run(0.1f);
    EXPECT_EQ(Active("AdFullScreen"), nullptr);
    EXPECT_FALSE(Network->Showing().has_value());
}

TEST_F(AdOverlayTest, BannerStripsSitAtTheirPositionAndSize) {
    auto top = Network->CreateBannerView("top", engine::AdSize::Banner(), engine::AdPosition::Top);
    auto wide = Network->CreateBannerView(
        "wide", engine::AdSize::CurrentOrientationAnchoredAdaptive(engine::AdSize::FullWidth),
        engine::AdPosition::BottomLeft);
    for (auto& view : {top, wide}) {
        view->LoadAd({});
        view->Show();
    }
    Run(0.1f);
    engine::GameObject* first = Active("AdBanner0");
    engine::GameObject* second = Active("AdBanner1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Active("AdBanner2"), nullptr);

    engine::Rect topRect = first->GetComponent<engine::RectTransform>()->GetCanvasRect();
    EXPECT_FLOAT_EQ(topRect.Width, 320 * engine::AdOverlay::UnitsPerDp);
    EXPECT_FLOAT_EQ(topRect.Height, 50 * engine::AdOverlay::UnitsPerDp);
    // The canvas is 1920 by 1080 with y pointing up: a top strip ends at 1080 and is centred on
    // 1920 / 2 = 960.
    EXPECT_FLOAT_EQ(topRect.Max().y, 1080);
    EXPECT_FLOAT_EQ(topRect.Center().x, 960);
    engine::Rect wideRect = second->GetComponent<engine::RectTransform>()->GetCanvasRect();
    EXPECT_FLOAT_EQ(wideRect.Width, 1920);
    EXPECT_FLOAT_EQ(wideRect.Min().y, 0);

    top->Hide();
    Run(0.1f);
    // One banner is left, so the second strip goes: strips are numbered by the banners on screen,
    // not tied to one view.
    EXPECT_EQ(Active("AdBanner1"), nullptr);
}

} // namespace
