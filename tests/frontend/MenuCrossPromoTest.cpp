// The cross-promotion placements in the real menu scene: the interstitial that picking a mode
// shows over the level page, and the banners of the main, garage and loading pages.

#include "MenuHarness.h"
#include "WarningCapture.h"

#include "ads/CPInterstitialAd.h"

#include <gtest/gtest.h>

using testsupport::HarnessOptions;
using testsupport::MenuHarness;

namespace {

// WithFeed scripts the feed's answer under this exact text, so it has to agree with the request
// the game makes for the host set in CrossPromoHost.
const std::string Feed = "https://cp.example.com/cp/xmls/googlecpads.xml";

std::string Entry(const std::string& name) {
    // One name feeds the picture, the store link and the identifier, so each ad can be told apart.
    // Entry("icon") yields the id com.example.icon, which the banner tap later looks for.
    return "<ad><imagelink>https://cp.example.com/" + name +
           ".png</imagelink><storelink>market://details?id=com.example." + name +
           "</storelink><identifier>com.example." + name + "</identifier></ad>";
}

const std::string FullFeed = "<cpads><interstitialads>" + Entry("bus") + "</interstitialads><bannericonads>" +
                             Entry("icon") + "</bannericonads><bannerrectads>" + Entry("rect") +
                             "</bannerrectads></cpads>";

// The menu with the maker's feed answering as scripted.
HarnessOptions WithFeed(const std::string& feed, const std::string& adRemoved = "") {
    HarnessOptions options = MenuHarness::Options();
    options.CrossPromoHost = "cp.example.com";
    // An empty feed scripts no answer at all, which differs from a feed that answers but holds no
    // interstitial. The pictures are scripted in both cases.
    if (!feed.empty()) options.Http->ScriptText(Feed, feed);
    for (const char* picture : {"bus", "icon", "rect"})
        options.Http->ScriptPicture("https://cp.example.com/" + std::string(picture) + ".png",
                                    engine::Texture::Solid(40, 120, 200));
    if (!adRemoved.empty()) options.Preferences->SetString("IsAdRemoved", adRemoved);
    return options;
}

bool AdShown(MenuHarness& game) {
    // Both the holder and its background image must be on for the ad to count as shown. The image
    // is looked up only when the holder is active.
    return game.IsActive("CpInterHolder") &&
           game.Find("CpInterBg")->GetComponent<engine::Image>()->IsEnabled();
}

TEST(MenuCrossPromo, PickingAModeShowsTheInterstitialOverTheLevelPage) {
    struct Case {
        const char* name;
        std::string feed, adRemoved;
        bool shown;
    };
    // Each of the last three rows takes away one thing the ad needs: an interstitial entry in the
    // feed, the feed itself, or the player's ads still being on.
    const Case cases[] = {
        {"a feed with an interstitial", FullFeed, "", true},
        {"a feed without one", "<cpads><bannericonads>" + Entry("icon") + "</bannericonads></cpads>", "",
         false},
        {"no feed", "", "", false},
        {"ads removed", FullFeed, "Yes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuHarness game(WithFeed(c.feed, c.adRemoved));
        EXPECT_FALSE(AdShown(game)) << "hidden until a mode is picked";
        game.OpenModePage();
        game.Press("HillModeButton");
        // This is checked before settling because the ad has to appear with the press itself,
        // while the level page is still sliding in.
        EXPECT_EQ(AdShown(game), c.shown);
        game.Settle();
        EXPECT_EQ(game.PageOnScreen(), "HillLevelsPanel") << "the menu goes on beneath the ad";
        if (!c.shown) {
            // Press reports whether the button could be pressed, so success here shows that no
            // invisible ad layer covers the level page.
            EXPECT_TRUE(game.Press("HillLevel1")) << "nothing lies over the level page";
            continue;
        }
        EXPECT_EQ(game.TextOf("CpInterCountdown"), "2") << "a second into the countdown";
        // The close button is pressed only after the two seconds left on the countdown have run
        // out.
        game.AdvanceSeconds(2.0f);
        ASSERT_TRUE(game.Press("CpInterClose"));
        EXPECT_FALSE(AdShown(game));
        EXPECT_TRUE(game.Press("HillLevel1"));
        // Closing the ad and then picking a level must not count as a tap on the ad, so no store
        // page opens.
        EXPECT_TRUE(game.AppServices().OpenedUrls().empty());
    }
}

TEST(MenuCrossPromo, BannersShowOnTheirPagesAndATapOpensTheStorePage) {
    MenuHarness game(WithFeed(FullFeed));
    ASSERT_TRUE(game.IsActive("CpIconBannerMainMenuBtn"));
    EXPECT_NE(game.Find("CpIconBannerMainMenuBtn")->GetComponent<engine::Image>()->Sprite, nullptr);
    // FindAny is used because these banners belong to pages that are not on screen yet. Their
    // pictures must be set when the feed arrives, not when their page opens.
    for (const char* banner : {"CpRectBannerTruckBtn", "CpIconBannerLoadingBtn", "CpRectBannerLoadingBtn"})
        EXPECT_NE(game.FindAny(banner)->GetComponent<engine::Image>()->Sprite, nullptr) << banner;
    ASSERT_TRUE(game.Press("CpIconBannerMainMenuBtn"));
    EXPECT_EQ(game.AppServices().OpenedUrls(),
              (std::vector<std::string>{"market://details?id=com.example.icon"}));
    // A tap hides the banner that was tapped, while the garage banner below still shows on its own
    // page.
    EXPECT_FALSE(game.IsActive("CpIconBannerMainMenuBtn"));
    game.OpenGarage();
    EXPECT_TRUE(game.IsActive("CpRectBannerTruckBtn"));
    EXPECT_EQ(game.PageOnScreen(), "TruckSelectionPanel") << "the banner does not stand in the way";
}

} // namespace
