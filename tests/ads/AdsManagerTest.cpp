/*
 * Runs the ads manager inside a booted game against a scripted ad network and checks what it
 * requests, shows and pays. A test sets the network's behaviour and the stored preferences, boots,
 * acts through the manager's calls, then advances frames so the answers can come back. Results are
 * read from the network's records, the preference store and a log filled by spy controllers.
 * Settings that affect initialisation or the first loads must be in place before the boot's first
 * frame, since both happen during the boot.
 */
#include "AdSpies.h"
#include "GameHarness.h"

#include "frontend/MainMenu.h"

#include "platform/ads/ScriptedAdNetworkPump.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using engine::AdKind;
using engine::GameObject;
using game::AdsManager;
using testsupport::CallLog;
using testsupport::GameHarness;
using testsupport::HarnessOptions;

namespace {

using Extras = std::vector<std::pair<std::string, std::string>>;
// The extras a request carries when the player's consent does not count as given.
const Extras NonPersonalised = {{"npa", "1"}, {"rdp", "1"}};
constexpr double FrameTolerance = 0.05; // three frames of 1/60 s

// Holds one booted game and the log its spies write to. Boot can be called repeatedly in one test,
// each time with a fresh world, network and preference store, but the log carries over until a
// test clears it.
class AdsManagerTest : public ::testing::Test {
protected:
    // Boots the game with the store and network prepared by `setup`, before the manager's first
    // frame; `beforeFirstFrame` may still change the scene's manager.
    void Boot(const std::function<void(HarnessOptions&)>& setup = {},
              const std::function<void(AdsManager&)>& beforeFirstFrame = {}) {
        HarnessOptions options;
        if (setup) setup(options);
        // Assigning the new harness alone would build it before the old one is destroyed, so the
        // old one has to go first.
        Game.reset(); // one world at a time
        Game = std::make_unique<GameHarness>(options);
        // The manager already exists here but has not yet configured the network, so fields such
        // as the content rating can still take effect.
        if (beforeFirstFrame) beforeFirstFrame(Ads());
        Game->AdvanceFrames(3); // initialisation and the first loads come back
    }
    AdsManager& Ads() { return AdsManager::Instance(); }
    engine::ScriptedAdNetwork& Network() { return Game->AdNetwork(); }
    engine::World& World() { return Game->World(); }

    testsupport::SpyController& AddMenu() {
        return World()
            .CreateGameObject("MenuController")
            .AddComponent<testsupport::SpyController>(Calls, testsupport::MenuRewardKeys,
                                                      "ShowNotificationWithScale NoAdAvailableMsg");
    }
    testsupport::SpyController& AddLevel() {
        return World()
            .CreateGameObject("LevelController")
            .AddComponent<testsupport::SpyController>(Calls, testsupport::LevelRewardKeys,
                                                      "ShowNoAdAvailableMsg");
    }
    testsupport::InterstitialCaller& AddCaller() {
        return World().CreateGameObject("Caller").AddComponent<testsupport::InterstitialCaller>();
    }
    size_t RequestCount(AdKind kind) const { return Game->AdNetwork().RequestsOf(kind).size(); }
    // Runs until the kind has this many requests; their network times, or empty on time-out.
    std::vector<double> RequestTimesUntil(AdKind kind, size_t count, float maxSeconds) {
        // The empty result makes the caller's size assertion stop the test before it indexes times
        // that were never recorded.
        if (!Game->AdvanceUntil([&] { return RequestCount(kind) >= count; }, maxSeconds)) return {};
        std::vector<double> times;
        for (const auto& request : Network().RequestsOf(kind))
            times.push_back(request.At);
        return times;
    }
    // The panel is tested first because a manager can exist without one.
    bool PanelActive() { return Ads().AdMayAppearPanel && Ads().AdMayAppearPanel->ActiveSelf(); }

    // Declared before Game so that it is destroyed after it: the spies in the game's world hold a
    // reference to this log.
    CallLog Calls;
    std::unique_ptr<GameHarness> Game;
};

// Makes every load of the given kinds fail. Call it from Boot's setup if the first loads are to
// fail too.
void NoFill(HarnessOptions& options, std::initializer_list<AdKind> kinds) {
    for (AdKind kind : kinds)
        options.AdNetwork->Settings.For(kind).FillRate = 0.0f;
}

// --- Creation, instance and scene loads ---------------------------------------------------------------

TEST_F(AdsManagerTest, SceneManagerIsTheInstanceSurvivesLoadsAndDuplicatesDestroyThemselves) {
    Boot();
    AdsManager* first = &Ads();
    // The unit id shows that this is the scene's configured manager, not a bare one made by
    // Instance().
    EXPECT_EQ(first->InterstitialAdId_Admob, "cargo-truck/interstitial");
    EXPECT_EQ(Game->Prefs().GetString("IsAdRemoved"), "No");

    GameObject& duplicate = World().CreateGameObject("AdsManager");
    duplicate.AddComponent<AdsManager>();
    // No frame has run since the component was added, so the duplicate must remove itself while it
    // is being added.
    EXPECT_FALSE(duplicate.IsAlive());
    EXPECT_EQ(&Ads(), first);

    World().RegisterScene("Elsewhere", [](engine::World& w) { w.CreateGameObject("Thing"); });
    World().LoadScene("Elsewhere");
    Game->AdvanceFrames(2);
    EXPECT_EQ(&Ads(), first);
    ASSERT_TRUE(Ads().AdMayAppearPanel); // the notice is the manager's child and survives with it
    // Neither the duplicate nor the scene load may start the network a second time.
    EXPECT_EQ(Network().InitializeCalls(), 1);
}

// Uses a hand-built world instead of the fixture, so there is no scene that could bring a manager
// of its own. The preferences and the network are provided before the first Instance() call, which
// creates the manager.
TEST(AdsManagerInstance, CreatesABareManagerWhenNoneExists) {
    engine::World world;
    auto prefs = std::make_shared<engine::MemoryPreferenceStore>();
    prefs->SetString("IsAdRemoved", "Yes");
    world.Provide<engine::PreferenceStore>(prefs);
    auto network = std::make_shared<engine::ScriptedAdNetwork>();
    engine::InstallScriptedAdNetwork(world, network);

    AdsManager& ads = AdsManager::Instance();
    EXPECT_EQ(ads.GetGameObject().Name, "AdsManager");
    EXPECT_EQ(&AdsManager::Instance(), &ads);
    EXPECT_EQ(prefs->GetString("IsAdRemoved"), "Yes"); // an existing answer is kept

    // Without a notice panel or unit ids it still lets interstitial callers go on.
    ads.ShowInterstitial();
    // No frame has run yet, so the go-ahead has to be given within ShowInterstitial itself.
    EXPECT_TRUE(ads.MoveOnAfterAd());
    world.Tick(1.0f / 60);
    EXPECT_EQ(network->InitializeCalls(), 1);
}

// --- Consent and configuration ----------------------------------------------------------------------------

TEST_F(AdsManagerTest, ConsentShapesConfigurationAndRequests) {
    // One stored privacy answer and what must follow from it. An empty Stored leaves the
    // preference unset, which differs from storing a refusal. FullScreen is for the interstitial
    // and both rewarded kinds.
    struct Case {
        const char* Name;
        std::optional<std::string> Stored;
        bool SameAppKey;
        Extras FullScreen;
        Extras Banner;
    };
    // Only the exact text "Yes" is consent for both groups, so "yes" in lower case gives the same
    // result as "No". With no answer the groups part: full-screen requests carry no extras while
    // banner requests carry both.
    const Case cases[] = {
        // The manager counts a missing answer as consent, the banner slots as none.
        {"no answer yet", std::nullopt, true, {}, NonPersonalised},
        {"declined", "No", false, NonPersonalised, NonPersonalised},
        {"not exactly Yes", "yes", false, NonPersonalised, NonPersonalised},
        {"accepted", "Yes", true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Boot([&](HarnessOptions& options) {
            if (c.Stored) options.Preferences->SetString("IsPrivacyPolicyAccepted", *c.Stored);
        });
        // Each case boots a new network, so exactly one configuration shows that the manager
        // configures it once per start.
        ASSERT_EQ(Network().Configurations().size(), 1u);
        const engine::RequestConfiguration& configuration = Network().Configurations()[0];
        EXPECT_EQ(configuration.SameAppKeyEnabled, c.SameAppKey);
        EXPECT_EQ(configuration.ChildDirected, engine::TagForChildDirectedTreatment::False);

        for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::RewardedInterstitial}) {
            ASSERT_EQ(RequestCount(kind), 1u) << engine::AdKindName(kind);
            EXPECT_EQ(Network().RequestsOf(kind)[0].Request.Extras, c.FullScreen) << engine::AdKindName(kind);
        }
        // One request for each of the two banner slots, made during the boot although no banner
        // has been shown.
        ASSERT_EQ(RequestCount(AdKind::Banner), 2u);
        for (const auto& request : Network().RequestsOf(AdKind::Banner))
            EXPECT_EQ(request.Request.Extras, c.Banner);
        EXPECT_EQ(Network().RequestsOf(AdKind::Interstitial)[0].AdUnitId, "cargo-truck/interstitial");
        EXPECT_EQ(Network().RequestsOf(AdKind::Rewarded)[0].AdUnitId, "cargo-truck/rewarded");
        EXPECT_EQ(Network().RequestsOf(AdKind::RewardedInterstitial)[0].AdUnitId,
                  "cargo-truck/rewarded-interstitial");
    }
}

TEST_F(AdsManagerTest, ContentRatingMapsToTheNetworksRating) {
    using Rating = AdsManager::MaximumAdContentRatting;
    // The last row casts 9, which is none of the named ratings, to check that an unknown value
    // falls back to Unspecified.
    const std::pair<Rating, engine::MaxAdContentRating> cases[] = {
        {Rating::G, engine::MaxAdContentRating::G},
        {Rating::PG, engine::MaxAdContentRating::PG},
        {Rating::T, engine::MaxAdContentRating::T},
        {Rating::MA, engine::MaxAdContentRating::MA},
        {Rating::Unspecified, engine::MaxAdContentRating::Unspecified},
        {static_cast<Rating>(9), engine::MaxAdContentRating::Unspecified},
    };
    for (const auto& [rating, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(rating));
        // The rating is set before the first frame because the configuration is sent once, during
        // initialisation; a later change would not show in it.
        Boot({}, [rating](AdsManager& ads) { ads.Macr = rating; });
        ASSERT_EQ(Network().Configurations().size(), 1u);
        EXPECT_EQ(Network().Configurations()[0].MaxRating, expected);
    }
}

// --- Retries
// -------------------------------------------------------------------------------------------------

TEST_F(AdsManagerTest, FailedLoadsRetryAfterGrowingDelaysPerKind) {
    Boot([](HarnessOptions& options) {
        NoFill(options, {AdKind::Interstitial, AdKind::Rewarded, AdKind::RewardedInterstitial});
    });
    // Seconds between one request and the next. The delay doubles from 2 up to 64 and then stays:
    // the sixth retry waits 64 and so does the seventh, instead of 128.
    const std::vector<double> expected = {2, 4, 8, 16, 32, 64, 64};
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::RewardedInterstitial}) {
        SCOPED_TRACE(engine::AdKindName(kind));
        // One more request than delays, as the first load has no wait before it. The delays add up
        // to 190 s, so 250 s is enough. The kinds fail side by side, so the later ones have mostly
        // run their retries by the time the first is done.
        std::vector<double> times = RequestTimesUntil(kind, expected.size() + 1, 250.0f);
        ASSERT_EQ(times.size(), expected.size() + 1);
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(times[i + 1] - times[i], expected[i], FrameTolerance) << "retry " << i + 1;
    }
    // At least 7, not exactly 8, because the answer to the eighth request may still be on its way.
    EXPECT_GE(Ads().ReloadInterstitialAdAttempts, 7);

    // A success resets only its own kind; the next failure of that kind waits 2 s again.
    Network().Settings.Interstitial.FillRate = 1.0f;
    size_t before = RequestCount(AdKind::Interstitial);
    // The pending retry is at most 64 s away, so 70 s must include it. Only the fill rate changed;
    // the load comes from the manager's own timer.
    ASSERT_TRUE(Game->AdvanceUntil([&] { return Ads().interstitialAd_Admob != nullptr; }, 70.0f));
    EXPECT_EQ(RequestCount(AdKind::Interstitial), before + 1);
    EXPECT_EQ(Ads().ReloadInterstitialAdAttempts, 0);
    // The other kinds still get no fill, so their counts must be untouched by the interstitial's
    // success.
    EXPECT_GE(Ads().ReloadRewardedAdAttempts, 7);
    EXPECT_GE(Ads().ReloadRewardedInterstitialAdAttempts, 7);

    Network().Settings.Interstitial.FillRate = 0.0f;
    Ads().ShowInterstitial(); // shows the held ad; its close loads again, which fails
    // Counted before any frame runs, so the load made at the ad's close is still to come and gets
    // index shown.
    size_t shown = RequestCount(AdKind::Interstitial);
    std::vector<double> times = RequestTimesUntil(AdKind::Interstitial, shown + 2, 10.0f);
    ASSERT_EQ(times.size(), shown + 2);
    // Index shown is the load at the close and shown + 1 its first retry. Without the reset the
    // gap would be 64 s and the 10 s limit would run out.
    EXPECT_NEAR(times[shown + 1] - times[shown], 2.0, FrameTolerance);
}

// The retry delay runs on scaled game time, so a time scale of 0 holds it for as long as the pause
// lasts.
TEST_F(AdsManagerTest, NoRetryWhileTheGameIsPaused) {
    Boot([](HarnessOptions& options) { NoFill(options, {AdKind::Rewarded}); });
    // One load has failed and its retry is waiting; otherwise the paused stretch would prove
    // nothing.
    ASSERT_EQ(Ads().ReloadRewardedAdAttempts, 1);
    engine::Time::SetScale(0.0f);
    Game->AdvanceSeconds(100.0f);
    EXPECT_EQ(RequestCount(AdKind::Rewarded), 1u);

    engine::Time::SetScale(1.0f);
    double resumed = Network().Now();
    std::vector<double> times = RequestTimesUntil(AdKind::Rewarded, 2, 5.0f);
    ASSERT_EQ(times.size(), 2u);
    // The pause began within a few frames of the failure, so nearly the whole 2 s delay is left
    // when time resumes.
    EXPECT_NEAR(times[1] - resumed, 2.0, FrameTolerance);
}

// --- Interstitials
// ----------------------------------------------------------------------------------------------

TEST_F(AdsManagerTest, InterstitialCallersGoOnAfterTheAdOrWithinASecondWithout) {
    // Opened is how many interstitials must have reached the screen, which tells a shown ad from
    // one that loaded but failed to show.
    struct Case {
        const char* Name;
        float FillRate;
        float ShowFailRate;
        bool Paused;
        int Opened;
        double MovesOnAfter; // real seconds
    };
    // The expected wait is the same second in each row: a lost ad costs the player no more than a
    // shown one, and the paused row shows that the wait is in real time, not game time.
    const Case cases[] = {
        {"no ad", 0.0f, 0.0f, false, 0, 1.0},
        {"no ad while paused", 0.0f, 0.0f, true, 0, 1.0},
        {"ad shown and closed", 1.0f, 0.0f, false, 1, 1.0},
        {"ad fails to show", 1.0f, 1.0f, false, 0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Boot([&](HarnessOptions& options) {
            options.AdNetwork->Settings.Interstitial.FillRate = c.FillRate;
            options.AdNetwork->Settings.Interstitial.ShowFailRate = c.ShowFailRate;
        });
        // Paused only after the boot, so that initialisation and the first loads have already come
        // back.
        if (c.Paused) engine::Time::SetScale(0.0f);
        size_t loads = RequestCount(AdKind::Interstitial);
        testsupport::InterstitialCaller& caller = AddCaller();
        caller.Call();
        // Straight after the call the caller must be held back, with the notice panel up until it
        // may go on.
        EXPECT_FALSE(Ads().MoveOnAfterAd());
        EXPECT_TRUE(PanelActive());

        ASSERT_TRUE(Game->AdvanceUntil([&] { return caller.MovedOnAt >= 0; }, 3.0f));
        EXPECT_NEAR(caller.MovedOnAt - caller.StartedAt, c.MovesOnAfter, FrameTolerance);
        EXPECT_FALSE(PanelActive());
        EXPECT_EQ(Network().OpenedCount(AdKind::Interstitial), c.Opened);
        Game->AdvanceFrames(2);
        // In the rows without an ad, the boot load's own retry is due only after 2 s of game time,
        // so a request this early comes from the call itself.
        EXPECT_EQ(RequestCount(AdKind::Interstitial), loads + 1); // a new load follows every outcome
    }
}

TEST_F(AdsManagerTest, InterstitialCallerWaitsUntilThePlayerClosesTheAd) {
    // With a negative show time the ad stays open until CloseShowingAd is called.
    Boot([](HarnessOptions& options) { options.AdNetwork->Settings.ShowSeconds = -1.0f; });
    testsupport::InterstitialCaller& caller = AddCaller();
    caller.Call();
    // Far longer than the one second a caller waits without an ad, so an open ad must hold the
    // caller by itself.
    Game->AdvanceSeconds(20.0f);
    EXPECT_LT(caller.MovedOnAt, 0);
    EXPECT_TRUE(PanelActive());
    ASSERT_TRUE(Network().CloseShowingAd());
    Game->AdvanceFrames(3);
    EXPECT_GE(caller.MovedOnAt, 0);
    EXPECT_FALSE(PanelActive());
}

// --- Rewarded ads and routing
// ----------------------------------------------------------------------------------------

enum class Asker { Menu, Level };

// The request carries its own controller and payment, so the manager needs no table of keys. Each
// row runs with both spies alive, to catch a reward sent to the wrong one.
TEST_F(AdsManagerTest, ARewardIsPaidToTheControllerThatAskedForIt) {
    struct Case {
        Asker Asks;
        const char* Key;
        bool Interstitial;    // shown as a rewarded interstitial
        const char* Expected; // nullptr: nothing is called
    };
    // A key the asking spy does not know leaves the request's Pay empty. The ad must still open,
    // close and reload as usual, with nothing noted.
    const Case cases[] = {
        {Asker::Menu, "FreeCoinsRV", false, "GiveRewardAfterRewardedVideoAd"},
        {Asker::Menu, "FreeCoinsRI", true, "GiveRewardAfterRewardedInterAd"},
        {Asker::Menu, "TruckUnlock", false, "UnlockTruck"},
        {Asker::Menu, "TrailerUnlock", false, "UnlockTrailer"},
        {Asker::Menu, "ExtraTime", false, nullptr}, // the menu pays no level reward
        {Asker::Level, "ExtraTime", true, "GiveExtraTimeReward"},
        {Asker::Level, "ExtraTime", false, "GiveExtraTimeReward"},
        {Asker::Level, "SkipLevel", false, "GiveRewardOfSkipLevel"},
        {Asker::Level, "CoinsMultiplierReward", false, "GiveRewardOfCoinsMultiplier"},
        {Asker::Level, "TruckUnlock", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + (c.Interstitial ? " (rewarded interstitial)" : " (rewarded)") +
                     (c.Asks == Asker::Menu ? " from the menu" : " from the level"));
        Boot();
        // The log outlives the boot, so entries from the previous row would otherwise be compared
        // again.
        Calls = {};
        // Both controllers live; only the one that asked is paid.
        testsupport::SpyController& menu = AddMenu();
        testsupport::SpyController& level = AddLevel();
        AdKind kind = c.Interstitial ? AdKind::RewardedInterstitial : AdKind::Rewarded;
        size_t loads = RequestCount(kind);
        // An ad must be ready here; without one the call would take the no-ad path and note a
        // message instead of a reward.
        ASSERT_FALSE(c.Interstitial ? Ads().IsRewardedInterstitialAdNull()
                                    : Ads().rewardedAd_Admob == nullptr);

        game::RewardRequest request = (c.Asks == Asker::Menu ? menu : level).Request(c.Key);
        if (c.Interstitial)
            Ads().ShowRewardedInterstitialAd(std::move(request));
        else
            Ads().ShowRewardedVideoAd(std::move(request));
        Game->AdvanceFrames(4);
        // The whole list is compared, so a reward paid twice, or an extra no-ad message, fails as
        // well.
        EXPECT_EQ(Calls.Calls,
                  c.Expected ? std::vector<std::string>{c.Expected} : std::vector<std::string>{});
        EXPECT_EQ(Network().OpenedCount(kind), 1);
        EXPECT_EQ(RequestCount(kind), loads + 1); // the close loads the next one
        EXPECT_EQ(Ads().RewardedAdFor, c.Key);    // the reward asked for stays on record
    }
}

TEST_F(AdsManagerTest, WithoutAnAdTheAskingControllerShowsItsNoAdMessage) {
    const std::pair<Asker, const char*> cases[] = {
        {Asker::Menu, "ShowNotificationWithScale NoAdAvailableMsg"},
        {Asker::Level, "ShowNoAdAvailableMsg"},
    };
    for (const auto& [asker, expected] : cases) {
        for (bool interstitial : {false, true}) {
            SCOPED_TRACE(std::string(expected) + (interstitial ? " interstitial" : " video"));
            Boot([](HarnessOptions& options) {
                NoFill(options, {AdKind::Rewarded, AdKind::RewardedInterstitial});
            });
            Calls = {};
            testsupport::SpyController& menu = AddMenu();
            testsupport::SpyController& level = AddLevel();
            AdKind kind = interstitial ? AdKind::RewardedInterstitial : AdKind::Rewarded;
            size_t loads = RequestCount(kind);
            // The level does not know this key, which does not matter: the no-ad message belongs
            // to the request whatever its key is.
            game::RewardRequest request = (asker == Asker::Menu ? menu : level).Request("FreeCoinsRV");
            if (interstitial)
                Ads().ShowRewardedInterstitialAd(std::move(request));
            else
                Ads().ShowRewardedVideoAd(std::move(request));
            // The message shows at once and a new load starts.
            EXPECT_EQ(Calls.Calls, std::vector<std::string>{expected});
            // No frame has run since the call, so this cannot be the timed retry of the failed
            // first load.
            EXPECT_EQ(RequestCount(kind), loads + 1);
        }
    }
}

// A request's functions capture their controller by plain pointer, so once its scene is unloaded
// neither the payment nor the no-ad message may run.
TEST_F(AdsManagerTest, ARewardWhoseControllersSceneIsGonePaysNothing) {
    // The reward comes 2 s into the ad, which leaves time to change the scene while the ad is
    // showing.
    Boot([](HarnessOptions& options) { options.AdNetwork->Settings.RewardSeconds = 2; });
    World().RegisterScene("Level", [](engine::World&) {});
    testsupport::SpyController& menu = AddMenu();
    Ads().ShowRewardedVideoAd(menu.Request("FreeCoinsRV"));
    Game->AdvanceFrames(2);
    ASSERT_TRUE(Network().Showing().has_value());
    // The menu's scene goes while its ad plays; the reward then has no one to pay.
    World().LoadScene("Level");
    // Passes the 2 s mark, so the reward is earned after the menu has gone.
    Game->AdvanceSeconds(3);
    ASSERT_EQ(Game->FindAny("MenuController"), nullptr);
    EXPECT_EQ(Calls.Calls, std::vector<std::string>{});

    // Nor does a no-ad message of a gone controller show.
    Boot([](HarnessOptions& options) { NoFill(options, {AdKind::Rewarded}); });
    // Registered again because the second Boot created a new world.
    World().RegisterScene("Level", [](engine::World&) {});
    // Made while the menu is alive and used only after its scene is gone, so the call itself meets
    // a dead controller, not one that dies during the ad.
    game::RewardRequest stale = AddMenu().Request("FreeCoinsRV");
    World().LoadScene("Level");
    Game->AdvanceFrames(1);
    Calls = {};
    Ads().ShowRewardedVideoAd(std::move(stale));
    EXPECT_EQ(Calls.Calls, std::vector<std::string>{});
}

// Goes through the real menu and its buttons instead of a spy, from the first scene on, and looks
// at the message object on screen.
TEST_F(AdsManagerTest, TheRealMenuRegistersItselfAndShowsItsNoAdNotification) {
    Boot([](HarnessOptions& options) {
        // The menu needs the game manager of the first scene: go there through the loading screen.
        options.Preferences->SetString("IsPrivacyPolicyAccepted", "Yes");
        NoFill(options, {AdKind::Rewarded});
    });
    ASSERT_TRUE(Game->AdvanceUntil([&] { return World().ActiveSceneName() == "MainMenu"; }, 20));
    ASSERT_TRUE(game::MainMenu::Instance);
    // The message must start hidden, or finding it active at the end would prove nothing.
    ASSERT_FALSE(Game->IsActive("NoAdAvailableMsg"));
    Game->AdvanceSeconds(0.2f); // the menu's buttons work once its stand is filled
    Game->Press("TruckRightArrow");
    Game->Press("TruckBuyWithVideoButton");
    EXPECT_TRUE(Game->IsActive("NoAdAvailableMsg"));
}

TEST_F(AdsManagerTest, ClosedEarlyOrFailedRewardedAdsPayNothingAndReload) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "fails to show" : "closed early");
        // Exactly one cause applies per pass: either the ad shows and the player leaves before the
        // reward, or it loads but cannot be shown.
        Boot([fails](HarnessOptions& options) {
            options.AdNetwork->Settings.PlayerClosesEarly = !fails;
            options.AdNetwork->Settings.Rewarded.ShowFailRate = fails ? 1.0f : 0.0f;
        });
        Calls = {};
        testsupport::SpyController& menu = AddMenu();
        size_t loads = RequestCount(AdKind::Rewarded);
        Ads().ShowRewardedVideoAd(menu.Request("FreeCoinsRV"));
        Game->AdvanceFrames(4);
        // The log must be empty in both passes, so a failed show does not bring up the no-ad
        // message either.
        EXPECT_TRUE(Calls.Calls.empty());
        EXPECT_EQ(RequestCount(AdKind::Rewarded), loads + 1);
    }
}

TEST_F(AdsManagerTest, CallbacksFromAnotherThreadAreActedOnInTheMainThread) {
    Boot([](HarnessOptions& options) { options.AdNetwork->Settings.CallbacksFromOtherThread = true; });
    // The boot's load was also answered from the other thread, so an ad held here shows that
    // loading works that way too.
    ASSERT_NE(Ads().rewardedAd_Admob, nullptr);
    Ads().ShowRewardedVideoAd(AddMenu().Request("TruckUnlock"));
    testsupport::InterstitialCaller& caller = AddCaller();
    caller.Call();
    ASSERT_TRUE(Game->AdvanceUntil([&] { return caller.MovedOnAt >= 0; }, 3.0f));
    Game->AdvanceFrames(3);

    EXPECT_EQ(Calls.Calls, std::vector<std::string>{"UnlockTruck"});
    // The log notes the thread of each call. One entry with this thread's id means the payment ran
    // here, not in the network's callback.
    EXPECT_EQ(Calls.Threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(Network().OpenedCount(AdKind::Interstitial), 1);
    EXPECT_NE(Ads().rewardedAd_Admob, nullptr); // reloaded after the close
}

TEST_F(AdsManagerTest, OtherThreadCallbacksWaitForTheMainThreadQueue) {
    Boot([](HarnessOptions& options) {
        options.AdNetwork->Settings.CallbacksFromOtherThread = true;
        // Initialisation stays open until the test completes it by hand, so the boot makes no
        // requests and the moment of the answer is known.
        options.AdNetwork->Settings.InitNever = true;
    });
    // The network answers on its own thread; the manager acts only when the queue drains.
    Network().CompleteInitialization();
    // The answer has been given but no frame has run; a manager that acted inside the callback
    // could already have made a request.
    EXPECT_EQ(RequestCount(AdKind::Rewarded), 0u);
    Game->AdvanceFrames(1);
    EXPECT_EQ(RequestCount(AdKind::Rewarded), 1u);
}

// --- Banners and removed ads
// ---------------------------------------------------------------------------------------

TEST_F(AdsManagerTest, BannerSlotsLoadHiddenAndShowByIndexWithinTheSlots) {
    Boot();
    std::vector<engine::ScriptedAdNetwork::BannerRecord> banners = Network().Banners();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0].AdUnitId, "cargo-truck/banner-top");
    EXPECT_EQ(banners[0].Position, engine::AdPosition::Top);
    EXPECT_EQ(banners[0].Size, engine::AdSize::Banner());
    EXPECT_EQ(banners[1].Position, engine::AdPosition::BottomLeft);
    EXPECT_EQ(banners[1].Size, engine::AdSize::MediumRectangle());
    // Both banners were requested during the boot, yet none may appear before it is asked for.
    EXPECT_TRUE(Network().BannersOnScreen().empty());

    // The valid slots are 0 and 1, so 2 is the first index past the end. Such calls must do
    // nothing: neither show a banner nor create a view.
    for (int index : {2, -1, 100})
        Ads().ShowBanner_Admob(index);
    Ads().DestroyBanner_Admob(-1);
    Game->AdvanceFrames(1);
    EXPECT_TRUE(Network().BannersOnScreen().empty());
    EXPECT_EQ(Network().Banners().size(), 2u);

    Ads().ShowBanner_Admob(0);
    Ads().ShowBanner_Admob(1);
    Game->AdvanceFrames(1);
    EXPECT_EQ(Network().BannersOnScreen().size(), 2u);
    EXPECT_EQ(RequestCount(AdKind::Banner), 2u); // shown again without a new request
    Ads().HideBanner_Admob(1);
    EXPECT_EQ(Network().BannersOnScreen().size(), 1u);

    // A destroyed slot loads a new view at its next show.
    Ads().DestroyBanner_Admob(1);
    Ads().ShowBanner_Admob(1);
    Game->AdvanceFrames(1);
    ASSERT_EQ(Network().Banners().size(), 3u);
    // The network keeps the record of a destroyed view, so the replacement for slot 1 is added as
    // the third record.
    EXPECT_TRUE(Network().Banners()[1].Destroyed);
    EXPECT_TRUE(Network().Banners()[2].OnScreen());
}

TEST_F(AdsManagerTest, BannerShownBeforeInitialisationIsReloadedHiddenWhenItCompletes) {
    // Initialisation takes 5 s, while Boot runs only three frames, so the banner is shown well
    // before it completes.
    Boot([](HarnessOptions& options) { options.AdNetwork->Settings.InitLatency = 5.0f; });
    Ads().ShowBanner_Admob(1);
    Game->AdvanceFrames(1);
    ASSERT_EQ(Network().BannersOnScreen().size(), 1u);
    // The id is also the view's index in Banners(), which is used below to find the same view
    // again.
    int early = Network().BannersOnScreen()[0].Id;

    Game->AdvanceSeconds(5.0f);
    std::vector<engine::ScriptedAdNetwork::BannerRecord> banners = Network().Banners();
    ASSERT_EQ(banners.size(), 2u); // slot 0 got its view; slot 1 kept its own
    // One load from the early show and one from initialisation. The second load hides the banner
    // again, so it must be asked for once more.
    EXPECT_EQ(banners[static_cast<size_t>(early)].Loads, 2);
    EXPECT_TRUE(Network().BannersOnScreen().empty());
}

TEST_F(AdsManagerTest, RemovedAdsSkipBannersAndInterstitialsButKeepRewardedAds) {
    Boot();
    Ads().ShowBanner_Admob(0);
    Ads().ShowBanner_Admob(1);
    Game->AdvanceFrames(1);
    Ads().RemoveAds();
    EXPECT_EQ(Game->Prefs().GetString("IsAdRemoved"), "Yes");
    EXPECT_EQ(Game->Prefs().Restarted()->GetString("IsAdRemoved"), "Yes"); // saved: survives a kill
    // Banner 0 is hidden; banner 1 stays, since every later banner call is skipped.
    ASSERT_EQ(Network().BannersOnScreen().size(), 1u);
    // The rectangle is slot 1, so the one hidden by RemoveAds is slot 0.
    EXPECT_EQ(Network().BannersOnScreen()[0].AdUnitId, "cargo-truck/banner-rectangle");
    Ads().HideBanner_Admob(1);
    Ads().ShowBanner_Admob(0);
    EXPECT_EQ(Network().BannersOnScreen().size(), 1u);

    testsupport::InterstitialCaller& caller = AddCaller();
    caller.Call();
    // With ads removed the caller is let go within the call itself, before any frame, and the
    // notice panel never opens.
    EXPECT_TRUE(Ads().MoveOnAfterAd());
    EXPECT_FALSE(PanelActive());
    Game->AdvanceFrames(2);
    EXPECT_NEAR(caller.MovedOnAt - caller.StartedAt, 1.0 / 60, 1e-3); // the first frame of its wait
    EXPECT_EQ(Network().OpenedCount(AdKind::Interstitial), 0);

    // Removing ads does not touch rewarded ads: the one loaded at the boot still shows and pays.
    Ads().ShowRewardedVideoAd(AddMenu().Request("FreeCoinsRV"));
    Game->AdvanceFrames(3);
    EXPECT_EQ(Calls.Calls, std::vector<std::string>{"GiveRewardAfterRewardedVideoAd"});
}

TEST_F(AdsManagerTest, StartingWithAdsRemovedLoadsOnlyRewardedKinds) {
    // Stored before the boot, so the manager finds ads already removed when it decides what to
    // load. The answer must still be "Yes" afterwards, not replaced by the "No" that a first start
    // stores.
    Boot([](HarnessOptions& options) { options.Preferences->SetString("IsAdRemoved", "Yes"); });
    EXPECT_EQ(RequestCount(AdKind::Interstitial), 0u);
    EXPECT_EQ(RequestCount(AdKind::Banner), 0u);
    EXPECT_EQ(RequestCount(AdKind::Rewarded), 1u);
    EXPECT_EQ(RequestCount(AdKind::RewardedInterstitial), 1u);
    EXPECT_EQ(Game->Prefs().GetString("IsAdRemoved"), "Yes");
}

} // namespace
