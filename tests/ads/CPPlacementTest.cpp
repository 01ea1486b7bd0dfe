/*
 * Checks the ad placements of the CrossPromo scene against a scripted web client, so no request
 * leaves the test. A test first calls Boot, which builds the game, scripts the feed and pictures
 * and runs a few frames; the fixture's other helpers dereference the game Boot created. It then
 * presses scene objects by name and compares what is active, which links were opened and how often
 * a picture was requested. Time passes through AdvanceFrames and AdvanceSeconds, so countdowns are
 * stepped rather than waited for.
 */
#include "GameHarness.h"
#include "WarningCapture.h"

#include "ads/CPBannerAd.h"
#include "ads/CPInterstitialAd.h"
#include "ads/CPManager.h"

#include <gtest/gtest.h>

using game::CPInterstitialAd;
using game::CPManager;
using testsupport::GameHarness;
using testsupport::HarnessOptions;

namespace {

// Inserts the three texts as they are, without escaping. A caller whose link contains markup
// characters has to escape them first, as the test with the hostile links does.
std::string Entry(const std::string& picture, const std::string& link, const std::string& id) {
    return "<ad><imagelink>" + picture + "</imagelink><storelink>" + link + "</storelink><identifier>" + id +
           "</identifier></ad>";
}

// The placements' own scene with a scripted feed: one interstitial, icon and rectangle entries.
class CPPlacementTest : public ::testing::Test {
protected:
    // The setup callback runs before the harness is built, so preferences it sets are there when
    // the game starts. Scripting comes after, because Http() belongs to the harness, and before
    // the frames in which the feed and then its pictures are fetched.
    void Boot(const std::string& sections, const std::function<void(HarnessOptions&)>& setup = {}) {
        HarnessOptions options;
        options.StartScene = "CrossPromo";
        if (setup) setup(options);
        Game = std::make_unique<GameHarness>(options);
        std::string feed = "<cpads>" + sections + "</cpads>";
        Http().ScriptText(CPManager::Instance().CpAdsXmlFileLink, feed);
        // Scripted whether or not the sections name them, so a test picks its pictures through the
        // feed alone.
        for (const char* picture : {"https://cp.example.com/i1.png", "https://cp.example.com/i2.png",
                                    "https://cp.example.com/icon.png", "https://cp.example.com/rect.png"})
            Http().ScriptPicture(picture, engine::Texture::Solid(200, 40, 40));
        Game->AdvanceFrames(5); // feed, then pictures
    }
    engine::ScriptedHttpClient& Http() { return Game->Http(); }
    CPInterstitialAd& Ad() { return *Game->FindComponent<CPInterstitialAd>(); }
    const std::vector<std::string>& Opened() { return Game->AppServices().OpenedUrls(); }
    // The holder and the picture must both be on; either one being off counts as not shown.
    bool Shown() { return Game->IsActive("CpInterHolder") && Ad().BgImage->IsEnabled(); }

    // Null until Boot runs.
    std::unique_ptr<GameHarness> Game;
};

// Sections without the root element, which Boot puts around them, so they can be joined as
// Interstitial + Banners.
const std::string Interstitial =
    "<interstitialads>" + Entry("https://cp.example.com/i1.png", "market://details?id=com.example.bus", "b") +
    "</interstitialads>";
const std::string Banners =
    "<bannericonads>" +
    Entry("https://cp.example.com/icon.png", "market://details?id=com.example.icon", "i") +
    "</bannericonads><bannerrectads>" +
    Entry("https://cp.example.com/rect.png", "https://example.com/rect", "r") + "</bannerrectads>";

// With the time scale at 0, a countdown on scaled time would stay at its first label, so labels
// that move on show that it follows real time.
TEST_F(CPPlacementTest, TheCloseCountdownRunsOnRealTimeAndOnlyThenCloses) {
    Boot(Interstitial);
    ASSERT_TRUE(Ad().CanShowAd());
    ASSERT_FALSE(Shown());
    engine::Time::SetScale(0); // the game is frozen behind the ad
    ASSERT_TRUE(Game->Press("HillModeBtn"));
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(Ad().CanShowAd()) << "the same picture is not shown twice";
    EXPECT_FALSE(Game->IsActive("CpInterCloseIcon"));
    std::vector<std::string> labels;
    // The label is read before its second passes: 3, then 2, then 1. The press on the close button
    // in between must change nothing.
    for (int second = 0; second < 3; ++second) {
        labels.push_back(Game->TextOf("CpInterCountdown"));
        EXPECT_TRUE(Game->IsActive("CpInterCountdown"));
        Game->Press("CpInterClose"); // ignored while counting
        EXPECT_TRUE(Shown());
        Game->AdvanceSeconds(1.0f);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"3", "2", "1"}));
    // One more frame after the third second, in which the countdown gives way to the close icon.
    Game->AdvanceFrames(1);
    EXPECT_TRUE(Game->IsActive("CpInterCloseIcon"));
    EXPECT_FALSE(Game->IsActive("CpInterCountdown"));
    ASSERT_TRUE(Game->Press("CpInterClose"));
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Opened().empty());
    EXPECT_FALSE(Ad().CanShowAd()) << "not until the next picture has arrived";
    Game->AdvanceFrames(3);
    EXPECT_TRUE(Ad().CanShowAd());
    // One request came from Boot and one after the ad closed. The feed has a single interstitial,
    // so the next picture has the same address.
    EXPECT_EQ(Http().RequestCount("https://cp.example.com/i1.png"), 2);
    // The scale is set by a static call and not through Game, so the test puts it back itself.
    engine::Time::SetScale(1);
}

TEST_F(CPPlacementTest, TheCountdownLengthIsTheDesigners) {
    struct Case {
        float seconds;
        std::vector<std::string> labels; // one a second; empty: closable at once
    };
    // For 2.5 the loop reads 2.5, 1.5 and 0.5, and the third second uses up the rest. For 0 and -1
    // the countdown is not active after the press, so the loop body does not run and the labels
    // stay empty.
    for (const Case& c : {Case{0, {}}, Case{-1, {}}, Case{2.5f, {"2.5", "1.5", "0.5"}}}) {
        SCOPED_TRACE(c.seconds);
        Boot(Interstitial);
        Ad().CountdownTime = c.seconds;
        ASSERT_TRUE(Game->Press("HillModeBtn"));
        std::vector<std::string> labels;
        while (Game->IsActive("CpInterCountdown")) {
            labels.push_back(Game->TextOf("CpInterCountdown"));
            Game->AdvanceSeconds(1.0f);
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_TRUE(Ad().IsAdCloseableNow);
        EXPECT_TRUE(Game->IsActive("CpInterCloseIcon"));
        // Frees this game before the next Boot, which would otherwise construct the new one while
        // the old one still exists, since the assignment replaces it afterwards.
        Game.reset();
    }
}

TEST_F(CPPlacementTest, TappingThePictureDuringTheCountdownOpensItsStorePage) {
    Boot(Interstitial);
    ASSERT_TRUE(Game->Press("HillModeBtn"));
    Game->AdvanceSeconds(1.0f);
    ASSERT_TRUE(Game->Press("CpInterImage"));
    EXPECT_FALSE(Shown());
    // Hiding the ad is not enough: a countdown left running could still act on the closed ad.
    EXPECT_FALSE(Ad().CountdownCoObj.IsRunning());
    EXPECT_EQ(Opened(), (std::vector<std::string>{"market://details?id=com.example.bus"}));
    EXPECT_FALSE(Ad().CanShowAd());
    // Longer than the two seconds that were left, so a countdown still alive would have ended by
    // now. The wait also lets the next picture arrive, which makes CanShowAd true again.
    Game->AdvanceSeconds(3.0f);
    EXPECT_FALSE(Shown()) << "the stopped countdown does not come back";
    EXPECT_TRUE(Ad().CanShowAd());
}

TEST_F(CPPlacementTest, WithoutTheCountdownTheAdClosesAtOnce) {
    Boot(Interstitial);
    Ad().UseCountdownToCloseAd = false;
    ASSERT_TRUE(Game->Press("HillModeBtn"));
    EXPECT_TRUE(Game->IsActive("CpInterCloseIcon"));
    EXPECT_FALSE(Game->IsActive("CpInterCountdown"));
    // No frame is advanced between opening and closing, so the ad must be closable from the press
    // itself.
    ASSERT_TRUE(Game->Press("CpInterClose"));
    EXPECT_FALSE(Shown());
}

TEST_F(CPPlacementTest, NoPictureNoAdAndTheModeButtonJustGoesOn) {
    Boot(""); // the feed has no interstitials
    EXPECT_FALSE(Ad().CanShowAd());
    // The press must still succeed: a missing ad may not block the mode button.
    ASSERT_TRUE(Game->Press("HillModeBtn"));
    EXPECT_FALSE(Shown());
}

TEST_F(CPPlacementTest, BannersShowTheirSectionAndHideForGoodOnceTapped) {
    Boot("<bannericonads/><bannerrectads>" +
         Entry("https://cp.example.com/rect.png", "https://example.com/rect", "r") + "</bannerrectads>");
    EXPECT_FALSE(Game->IsActive("CpIconBannerBtn")) << "an empty icon section shows nothing";
    ASSERT_TRUE(Game->IsActive("CpRectBannerBtn"));
    EXPECT_NE(Game->Find("CpRectBannerBtn")->GetComponent<engine::Image>()->Sprite, nullptr);
    ASSERT_TRUE(Game->Press("CpRectBannerBtn"));
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://example.com/rect"}));
    Game->AdvanceSeconds(2.0f);
    EXPECT_FALSE(Game->IsActive("CpRectBannerBtn"));
    EXPECT_FALSE(Game->IsActive("CpIconBannerBtn"));
    // Unlike the interstitial, a tapped banner does not ask for a picture again; the one request
    // is from Boot.
    EXPECT_EQ(Http().RequestCount("https://cp.example.com/rect.png"), 1);
}

TEST_F(CPPlacementTest, WithAdsRemovedNothingIsFetchedOrShown) {
    Boot(Interstitial + Banners,
         [](HarnessOptions& options) { options.Preferences->SetString("IsAdRemoved", "Yes"); });
    // The interstitial's canvas stays in the scene switched off, while the banner objects below
    // cannot be found at all.
    EXPECT_FALSE(Game->FindAny("CpInterCanvas")->ActiveSelf());
    EXPECT_FALSE(Ad().CanShowAd());
    EXPECT_EQ(Game->FindAny("CpIconBanner"), nullptr);
    EXPECT_EQ(Game->FindAny("CpRectBannerBtn"), nullptr);
    // Not even the feed was asked for, although Boot had scripted an answer to it.
    EXPECT_TRUE(Http().Requests().empty());
}

TEST_F(CPPlacementTest, HostileLinksFromTheFeedNeverReachTheOpener) {
    // A permitted scheme is not enough: several entries begin with https or market but carry shell
    // characters, control characters, a line break, outer spaces or a length of 100 KiB.
    const std::string hostile[] = {
        "javascript:alert(document.cookie)",
        "file:///etc/passwd",
        "data:text/html,<script>alert(1)</script>",
        "https://example.com/$(reboot)|`id`;rm -rf ~",
        "market://details?id=com.example;touch /tmp/owned",
        "https://example.com/\x07\x1b[2J",
        "https://example.com/a\nb",
        "intent://scan/#Intent;scheme=zxing;end",
        "https://example.com/" + std::string(100 * 1024, 'a'),
        " https://example.com/padded ",
    };
    for (const std::string& link : hostile) {
        // Cut to 60 characters to keep the very long link out of the failure output.
        SCOPED_TRACE(link.substr(0, 60));
        testsupport::WarningCapture warnings; // the app services report each link they refuse
        std::string escaped;
        for (char c : link)
            escaped += c == '<' ? "&lt;" : c == '&' ? "&amp;" : std::string(1, c);
        Boot("<interstitialads>" + Entry("https://cp.example.com/i1.png", escaped, "h") +
             "</interstitialads><bannerrectads>" + Entry("https://cp.example.com/rect.png", escaped, "h") +
             "</bannerrectads>");
        ASSERT_TRUE(Game->Press("HillModeBtn"));
        // Started after Boot and the opening press, so it counts the two taps alone: one refusal
        // from the interstitial and one from the rectangle banner.
        testsupport::WarningCapture refusals;
        ASSERT_TRUE(Game->Press("CpInterImage"));
        ASSERT_TRUE(Game->Press("CpRectBannerBtn"));
        EXPECT_TRUE(Opened().empty());
        EXPECT_EQ(refusals.Warnings.size(), 2u) << "each refusal is reported once";
        EXPECT_TRUE(refusals.Saw("not opening"));
        // A refused link still closes the ad, so the player is not held on it.
        EXPECT_FALSE(Shown());
        // Whatever the outer capture holds must be a refusal as well; reading such a feed may not
        // raise other warnings.
        for (const std::string& warning : warnings.Warnings)
            EXPECT_NE(warning.find("not opening"), std::string::npos) << warning;
        Game.reset();
    }
}

} // namespace
