/*
 * Runs the first scene from start to main menu on simulated time. Without a stored "Yes" the scene
 * stays on the consent panel; accepting stores the answer and starts the loading bar in the same
 * press. The bar fills in about five seconds, banners show for the last five, and the menu then
 * loads whether ads arrive or not. Stored preferences are the state that links one run to the
 * next, so a second game built from the same options sees what the first one saved.
 */
#include "GameHarness.h"

#include "frontend/MainMenu.h"

#include "platform/app/RecordingAppServices.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <optional>

using testsupport::GameHarness;
using testsupport::HarnessOptions;

namespace {

HarnessOptions WithConsent(std::optional<std::string> stored) {
    HarnessOptions options;
    // An empty optional leaves the key unwritten, which is a different starting state from a
    // stored "No".
    if (stored) options.Preferences->SetString("IsPrivacyPolicyAccepted", *stored);
    return options;
}

bool ActiveSelf(GameHarness& game, const std::string& name) {
    engine::GameObject* object = game.FindAny(name);
    // EXPECT is used because ASSERT can't be used in a function that returns a value. A missing
    // object records a failure and reads as inactive, and the test goes on.
    EXPECT_NE(object, nullptr) << name;
    return object && object->ActiveSelf();
}

TEST(LoadingGame, AsksForConsentUntilExactlyYesIsStored) {
    // The match is exact and case-sensitive: a missing key, "No", "yes" and "YES" all leave the
    // question open.
    for (std::optional<std::string> stored : {std::optional<std::string>{}, {"No"}, {"yes"}, {"YES"}}) {
        SCOPED_TRACE(stored.value_or("(no key)"));
        GameHarness game(WithConsent(stored));
        // Twenty seconds is well past the eleven or so that a boot with consent takes, so a boot
        // that ignored the missing answer would have reached the menu by now.
        game.AdvanceSeconds(20.0f);
        EXPECT_TRUE(ActiveSelf(game, "PrivacyPanel"));
        EXPECT_FALSE(ActiveSelf(game, "LoadingPanel"));
        EXPECT_FLOAT_EQ(game.FillOf("LoadingFillBar"), 0.0f);
        EXPECT_EQ(game.World().ActiveSceneName(), "Loading");
        EXPECT_TRUE(game.AdNetwork().BannersOnScreen().empty());
        // Merely waiting must not write an answer: a missing key stays missing and a stored value
        // stays as it was.
        EXPECT_EQ(game.Prefs().GetString("IsPrivacyPolicyAccepted", "(none)"), stored.value_or("(none)"));
    }
}

TEST(LoadingGame, AcceptingStoresConsentStartsLoadingAndIsNotAskedAgain) {
    HarnessOptions options;
    {
        // The inner scope ends the first game before the second starts. Both use the same options,
        // which is how the stored consent reaches the restarted game.
        GameHarness game(options);
        game.AdvanceFrames(2);
        ASSERT_TRUE(game.Press("PrivacyAcceptButton"));
        EXPECT_EQ(game.Prefs().GetString("IsPrivacyPolicyAccepted"), "Yes");
        // Saved at the press: a game killed now does not ask again.
        EXPECT_EQ(game.Prefs().Restarted()->GetString("IsPrivacyPolicyAccepted"), "Yes");
        EXPECT_FALSE(ActiveSelf(game, "PrivacyPanel"));
        EXPECT_TRUE(ActiveSelf(game, "Logo"));
        EXPECT_TRUE(ActiveSelf(game, "LoadingPanel"));
        EXPECT_EQ(game.TextOf("LoadingBarText"), "2%"); // the first step runs inside the press
    }
    GameHarness restarted(options);
    EXPECT_FALSE(ActiveSelf(restarted, "PrivacyPanel"));
    EXPECT_TRUE(ActiveSelf(restarted, "LoadingPanel"));
    EXPECT_TRUE(
        restarted.AdvanceUntil([&] { return restarted.World().ActiveSceneName() == "MainMenu"; }, 15.0f));
}

TEST(LoadingGame, PolicyButtonOpensThePolicyAndLeavesThePanelOpen) {
    GameHarness game;
    game.AdvanceFrames(2);
    ASSERT_TRUE(game.Press("PrivacyPolicyButton"));
    auto* services =
        dynamic_cast<engine::RecordingAppServices*>(game.World().FindService<engine::AppServices>());
    ASSERT_NE(services, nullptr);
    // The size is asserted, not just expected, because the next line reads the first element.
    ASSERT_EQ(services->OpenedUrls().size(), 1u);
    EXPECT_NE(services->OpenedUrls()[0].find("privacy"), std::string::npos);
    game.AdvanceSeconds(3.0f);
    EXPECT_TRUE(ActiveSelf(game, "PrivacyPanel"));
    EXPECT_FALSE(ActiveSelf(game, "LoadingPanel"));
    EXPECT_EQ(game.Prefs().GetString("IsPrivacyPolicyAccepted", "(none)"), "(none)");
}

TEST(LoadingGame, BarFillsInFiftyOneStepsWithFlooredSinglePrecisionLabels) {
    GameHarness game(WithConsent("Yes"));
    // The first step has run before the first frame, so its label is collected here. That is why
    // 51 labels need only fifty waits.
    std::vector<std::string> labels{game.TextOf("LoadingBarText")};
    // The ten-second limit ends the loop if the bar never fills.
    while (game.FillOf("LoadingFillBar") < 1.0f && game.World().Time.RealNow < 10.0) {
        game.AdvanceFrames(1);
        std::string label = game.TextOf("LoadingBarText");
        if (label != labels.back()) labels.push_back(label);
    }
    // The bar moves in steps of two percent, but repeated float addition lands just under some
    // round values and flooring then drops a whole percent. Step 5 reads 9% instead of 10%, step 6
    // reads 11% instead of 12%, and step 50 reads 99%, so a 51st step is needed to fill the bar.
    ASSERT_EQ(labels.size(), 51u);
    EXPECT_EQ(labels[0], "2%");
    EXPECT_EQ(labels[4], "9%");   // step 5
    EXPECT_EQ(labels[5], "11%");  // step 6
    EXPECT_EQ(labels[49], "99%"); // step 50: still just below a full bar
    EXPECT_EQ(labels[50], "100%");
    EXPECT_NEAR(game.World().Time.RealNow, 5.0, 0.1); // fifty waits of 0.1 s
}

TEST(LoadingGame, BootReachesTheMenuAboutElevenSecondsAfterStartWithBannersShown) {
    GameHarness game(WithConsent("Yes"));
    ASSERT_TRUE(game.AdvanceUntil([&] { return game.FillOf("LoadingFillBar") >= 1.0f; }, 10.0f));
    game.AdvanceSeconds(1.1f);
    std::vector<engine::ScriptedAdNetwork::BannerRecord> shown = game.AdNetwork().BannersOnScreen();
    ASSERT_EQ(shown.size(), 2u); // both banners during the last five seconds
    EXPECT_EQ(game.World().ActiveSceneName(), "Loading");

    ASSERT_TRUE(game.AdvanceUntil([&] { return game.World().ActiveSceneName() == "MainMenu"; }, 10.0f));
    // The bar takes about 5 s, roughly one more second passes before the banner phase, and that
    // phase lasts 5 s, which adds up to about 11.1 s.
    EXPECT_NEAR(game.World().Time.RealNow, 11.1, 0.15);
    // Banner 0 stays for the rest of the run; banner 1 was hidden before the menu loaded.
    shown = game.AdNetwork().BannersOnScreen();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].AdUnitId, "cargo-truck/banner-top");
    EXPECT_TRUE(game::MainMenu::Instance);
    EXPECT_EQ(game.TextOf("TotalCoins"), "100");
}

TEST(LoadingGame, TheMenuLoadsEvenWithoutAnyAds) {
    HarnessOptions options = WithConsent("Yes");
    // Two separate failures are set: the ad network never finishes starting, and banner requests
    // would not be filled anyway.
    options.AdNetwork->Settings.InitNever = true;
    options.AdNetwork->Settings.Banner.FillRate = 0.0f;
    GameHarness game(options);
    ASSERT_TRUE(game.AdvanceUntil([&] { return game.World().ActiveSceneName() == "MainMenu"; }, 15.0f));
    // The time is the same as with ads, so the loading screen waits for a fixed time and not for
    // an answer from the ad network.
    EXPECT_NEAR(game.World().Time.RealNow, 11.1, 0.15);
    EXPECT_TRUE(game.AdNetwork().BannersOnScreen().empty());
}

} // namespace
