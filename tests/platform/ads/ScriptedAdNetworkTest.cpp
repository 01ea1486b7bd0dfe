/*
 * Steps a scripted ad network by hand and checks what it delivers: load answers, the events of
 * shown ads, initialisation, banners and seeded random fill. A test changes the settings, makes
 * its calls, advances the network's clock in small steps and then compares what was captured. Load
 * answers are kept in one helper and show events in another, and both hand the network lambdas
 * that point back at the helper. The helper must therefore stay in place until those callbacks can
 * no longer run.
 */
#include "platform/ads/ScriptedAdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using engine::AdError;
using engine::AdKind;
using engine::AdNetworkSettings;
using engine::AdRequest;
using engine::InterstitialAd;
using engine::RewardedAd;
using engine::ScriptedAdNetwork;

namespace {

constexpr float Step = 0.1f;

void RunFor(ScriptedAdNetwork& network, float seconds) {
    // Adding 0.1 in floats can land a hair under the target and cause an extra step. The small
    // margin prevents that over short runs, so 0.5 s gives exactly five steps.
    for (float t = 0; t < seconds - 1e-4f; t += Step)
        network.Advance(Step);
}

// What one load delivered.
template <class Ad> struct LoadResult {
    // Counts the answers, so that a load still waiting (0), one answered once (1) and one answered
    // twice can be told apart.
    int Calls = 0;
    std::shared_ptr<Ad> LoadedAd;
    std::optional<AdError> Error;
    std::thread::id Thread;
    auto Callback() {
        // Captures this, so the result object must neither move nor die before the load is
        // answered.
        return [this](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
            ++Calls;
            LoadedAd = std::move(ad);
            Error = std::move(error);
            Thread = std::this_thread::get_id();
        };
    }
};

// The events and reward of one shown ad, in order.
struct Journal {
    std::vector<std::string> Entries;
    // Replaces the handlers the ad had before. They point at this journal, which must outlive the
    // ad's last event.
    void Watch(engine::FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened = [this] { Entries.push_back("opened"); };
        ad.OnAdFullScreenContentClosed = [this] { Entries.push_back("closed"); };
        ad.OnAdFullScreenContentFailed = [this](const AdError&) { Entries.push_back("failed"); };
    }
    // The reward arrives through the callback given to Show, not through an ad event. Writing it
    // to the same list is what makes its place between opened and closed testable.
    auto OnReward() {
        return [this](const engine::Reward&) { Entries.push_back("reward"); };
    }
};

TEST(ScriptedAdNetwork, FillsOrNotPerKindAfterTheLatency) {
    ScriptedAdNetwork network;
    network.Settings.Interstitial.LoadLatency = 1.0f;
    // A fill rate of 0 makes the failure certain, so no random draw can change the result.
    network.Settings.Rewarded.FillRate = 0.0f;
    LoadResult<InterstitialAd> interstitial;
    LoadResult<RewardedAd> rewarded;
    network.LoadInterstitialAd("inter", AdRequest{}, interstitial.Callback());
    network.LoadRewardedAd("reward", AdRequest{}.AddExtra("npa", "1"), rewarded.Callback());

    network.Advance(0.5f);
    EXPECT_EQ(interstitial.Calls, 0);
    // The rewarded load kept its default latency and is answered within the first half second,
    // while the interstitial needs a full one. Each kind thus follows its own settings.
    ASSERT_EQ(rewarded.Calls, 1);
    EXPECT_EQ(rewarded.LoadedAd, nullptr);
    ASSERT_TRUE(rewarded.Error.has_value());

    // 0.5 + 0.5 is exactly 1 in floats, so this also checks that a load is due when its latency is
    // reached, not only once it is passed.
    network.Advance(0.5f);
    ASSERT_EQ(interstitial.Calls, 1);
    ASSERT_NE(interstitial.LoadedAd, nullptr);
    EXPECT_FALSE(interstitial.Error.has_value());
    EXPECT_TRUE(interstitial.LoadedAd->CanShowAd());

    ASSERT_EQ(network.Requests().size(), 2u);
    // The log keeps the order of the calls, not of the answers: the rewarded request is second
    // although it was answered first, and it is logged even though it got no ad.
    EXPECT_EQ(network.Requests()[1].Kind, AdKind::Rewarded);
    EXPECT_EQ(network.Requests()[1].AdUnitId, "reward");
    EXPECT_EQ(network.Requests()[1].Request.Extras, (AdRequest{}.AddExtra("npa", "1").Extras));
}

TEST(ScriptedAdNetwork, ShownAdsRaiseTheirEventsInOrder) {
    struct Case {
        const char* Name;
        bool ClosesEarly;
        bool FailsToShow;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        {"earned", false, false, {"opened", "reward", "closed"}},
        {"closed early", true, false, {"opened", "closed"}},
        {"fails to show", false, true, {"failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedAdNetwork network;
        network.Settings.RewardSeconds = 1.0f;
        network.Settings.PlayerClosesEarly = c.ClosesEarly;
        // Rates of exactly 1 and 0 make the show fail or succeed for certain.
        network.Settings.Rewarded.ShowFailRate = c.FailsToShow ? 1.0f : 0.0f;
        LoadResult<RewardedAd> loaded;
        network.LoadRewardedAd("reward", AdRequest{}, loaded.Callback());
        network.Advance(Step);
        ASSERT_NE(loaded.LoadedAd, nullptr);
        Journal journal;
        journal.Watch(*loaded.LoadedAd);

        loaded.LoadedAd->Show(journal.OnReward());
        EXPECT_FALSE(loaded.LoadedAd->CanShowAd()); // an ad shows once
        RunFor(network, 0.5f);
        if (!c.FailsToShow && !c.ClosesEarly) {
            ASSERT_TRUE(network.Showing().has_value());
            // Five steps of 0.1 s leave 0.5 s of the 1 s until the reward. The tolerance is just
            // over one step, so it does not matter whether the step of the show itself counts.
            EXPECT_NEAR(network.Showing()->SecondsUntilReward, 0.5f, 0.11f);
        }
        // 1.5 s have now passed since Show. With the default ShowSeconds the ad must have closed
        // by itself, because nothing here closes it.
        RunFor(network, 1.0f);
        EXPECT_EQ(journal.Entries, c.Expected);
        EXPECT_FALSE(network.Showing().has_value());
    }
}

TEST(ScriptedAdNetwork, InteractiveAdsWaitForThePlayersClose) {
    ScriptedAdNetwork network;
    // A negative time turns off closing by itself, so even 30 s later only the opening has been
    // recorded.
    network.Settings.ShowSeconds = -1.0f;
    LoadResult<InterstitialAd> loaded;
    network.LoadInterstitialAd("inter", AdRequest{}, loaded.Callback());
    network.Advance(Step);
    Journal journal;
    journal.Watch(*loaded.LoadedAd);
    loaded.LoadedAd->Show();
    RunFor(network, 30.0f);
    EXPECT_EQ(journal.Entries, (std::vector<std::string>{"opened"}));
    EXPECT_EQ(network.OpenedCount(AdKind::Interstitial), 1);

    // The result tells whether there was an ad to close, which is why the second call below
    // returns false. The closed event is looked for only after another step.
    EXPECT_TRUE(network.CloseShowingAd());
    network.Advance(Step);
    EXPECT_EQ(journal.Entries, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_FALSE(network.CloseShowingAd());
}

TEST(ScriptedAdNetwork, InitialisationCompletesOnTimeLateOrNever) {
    for (bool never : {false, true}) {
        SCOPED_TRACE(never ? "never" : "late");
        ScriptedAdNetwork network;
        network.Settings.InitLatency = 3.0f;
        network.Settings.InitNever = never;
        int completions = 0;
        network.Initialize([&](const engine::InitializationStatus&) { ++completions; });
        // Stops just short of the 3 s latency; the next run goes to 3.1 s, just past it.
        RunFor(network, 2.9f);
        EXPECT_EQ(completions, 0);
        RunFor(network, 0.2f);
        EXPECT_EQ(completions, never ? 0 : 1);
        // A test can still complete a missing initialisation by hand, once.
        EXPECT_EQ(network.CompleteInitialization(), never);
        // Both cases end at exactly one completion: by hand if it never came, and with no second
        // callback if it had already come late.
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(network.IsInitialized());
    }
}

TEST(ScriptedAdNetwork, CallbacksCanArriveOnAnotherThread) {
    ScriptedAdNetwork network;
    network.Settings.CallbacksFromOtherThread = true;
    LoadResult<InterstitialAd> loaded;
    network.LoadInterstitialAd("inter", AdRequest{}, loaded.Callback());
    network.Advance(Step);
    // Calls is a plain int read right after Advance, so the test relies on the other thread's
    // callback having finished by the time Advance returns.
    ASSERT_EQ(loaded.Calls, 1);
    EXPECT_NE(loaded.Thread, std::this_thread::get_id());
}

TEST(ScriptedAdNetwork, BannersShowOnceLoadedAndShownUntilHiddenOrDestroyed) {
    ScriptedAdNetwork network;
    network.Settings.Banner.LoadLatency = 1.0f;
    auto view =
        network.CreateBannerView("banner", engine::AdSize::MediumRectangle(), engine::AdPosition::BottomLeft);
    view->LoadAd(AdRequest{});
    // Showing before the load is done is remembered: the banner appears once the 1 s latency has
    // passed, without another Show.
    view->Show();
    EXPECT_TRUE(network.BannersOnScreen().empty()); // still loading
    RunFor(network, 1.0f);
    ASSERT_EQ(network.BannersOnScreen().size(), 1u);
    EXPECT_EQ(network.BannersOnScreen()[0].Size, engine::AdSize::MediumRectangle());
    EXPECT_EQ(network.BannersOnScreen()[0].Position, engine::AdPosition::BottomLeft);
    view->Hide();
    EXPECT_TRUE(network.BannersOnScreen().empty());
    view->Show();
    view->Destroy();
    view->Show();
    view->LoadAd(AdRequest{}); // a destroyed view ignores further calls
    EXPECT_TRUE(network.BannersOnScreen().empty());
    // The destroyed view is still listed, and its count stays at 1 because the later LoadAd was
    // neither counted nor logged as a request.
    EXPECT_EQ(network.Banners()[0].Loads, 1);
    EXPECT_EQ(network.RequestsOf(AdKind::Banner).size(), 1u);
}

TEST(ScriptedAdNetwork, AdsOutlivingTheNetworkGoQuiet) {
    std::shared_ptr<InterstitialAd> ad;
    std::shared_ptr<engine::BannerView> view;
    {
        // The network dies at the end of this block while the ad and the view live on through the
        // pointers outside it. Their calls below must return without reaching for the network.
        ScriptedAdNetwork network;
        network.LoadInterstitialAd("inter", AdRequest{}, [&](auto loaded, auto) { ad = loaded; });
        view = network.CreateBannerView("banner", engine::AdSize::Banner(), engine::AdPosition::Top);
        network.Advance(Step);
    }
    ASSERT_NE(ad, nullptr);
    EXPECT_FALSE(ad->CanShowAd());
    ad->Show();
    view->Show();
}

TEST(ScriptedAdNetwork, FlakyFillIsRepeatableForOneSeed) {
    auto fills = [](std::uint32_t seed) {
        AdNetworkSettings settings = AdNetworkSettings::ForMode(engine::AdsMode::Flaky, false);
        settings.Seed = seed;
        ScriptedAdNetwork network(settings);
        std::vector<bool> filled;
        // All forty loads are started before time moves. The size check further down proves that
        // each was answered within the 5 s, so the comparison of two runs covers the whole
        // sequence.
        for (int i = 0; i < 40; ++i)
            network.LoadRewardedAd("r", AdRequest{}, [&](auto ad, auto) { filled.push_back(ad != nullptr); });
        RunFor(network, 5.0f);
        return filled;
    };
    std::vector<bool> first = fills(7);
    ASSERT_EQ(first.size(), 40u);
    EXPECT_EQ(first, fills(7));
    long hits = std::count(first.begin(), first.end(), true);
    // Flaky must both fill and miss. The bounds are wide, 6 to 34 of 40, and as the seed is fixed
    // the count does not vary from run to run.
    EXPECT_GT(hits, 5);
    EXPECT_LT(hits, 35);
}

TEST(AdsMode, ParsesTheFourModes) {
    EXPECT_EQ(engine::ParseAdsMode("normal"), engine::AdsMode::Normal);
    EXPECT_EQ(engine::ParseAdsMode("nofill"), engine::AdsMode::NoFill);
    EXPECT_EQ(engine::ParseAdsMode("flaky"), engine::AdsMode::Flaky);
    EXPECT_EQ(engine::ParseAdsMode("off"), engine::AdsMode::Off);
    // Mode names are case sensitive, and an unknown one gives an empty optional instead of a
    // default mode.
    EXPECT_EQ(engine::ParseAdsMode("Normal"), std::nullopt);
    EXPECT_TRUE(AdNetworkSettings::ForMode(engine::AdsMode::Off, true).InitNever);
    EXPECT_EQ(AdNetworkSettings::ForMode(engine::AdsMode::NoFill, true).Interstitial.FillRate, 0.0f);
}

} // namespace
