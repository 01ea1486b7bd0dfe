/*
 * Boots the whole game on an in-memory preference store and checks how the game manager turns
 * saved values into its starting state, and which later changes reach the store. The usual path is
 * StoreWith to prepare the saved values, Boot to run the first frame, Manager to reach the single
 * instance and SavedInt to see what was really saved. The harness from Boot must outlive any use
 * of the manager, because the instance ends with it. A restart is played by booting a second
 * harness on the store that Restarted() returns from the first.
 */
#include "GameHarness.h"
#include "WarningCapture.h"

#include "core/GameManager.h"
#include "core/GameUtils.h"
#include "core/SoundManager.h"

#include "platform/engine/World.h"

#include <gtest/gtest.h>

using engine::MemoryPreferenceStore;
using game::GameManager;
using testsupport::GameHarness;
using testsupport::HarnessOptions;

namespace {

using Saved = std::vector<std::pair<std::string, int>>;

// A store as a previous run left it on disk.
std::shared_ptr<MemoryPreferenceStore> StoreWith(const Saved& ints) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    for (const auto& [key, value] : ints)
        store->SetInt(key, value);
    // SavedInt and SavedValues() see saved values, not ones that were merely set, so the store
    // needs this save to look like one from an earlier run.
    store->Save();
    return store;
}

// Boots the game on this store and runs its first frame, so the game manager has started.
std::unique_ptr<GameHarness> Boot(std::shared_ptr<MemoryPreferenceStore> store) {
    HarnessOptions options;
    options.Preferences = std::move(store);
    auto harness = std::make_unique<GameHarness>(options);
    harness->AdvanceFrames(1);
    return harness;
}

GameManager& Manager() {
    // gtest's ASSERT macros compile only in functions returning void, so the check here is an
    // EXPECT. Call this while a harness is alive; without one Instance() is null.
    GameManager* manager = GameManager::Instance();
    EXPECT_NE(manager, nullptr) << "the loading scene holds the game manager";
    return *manager;
}

// The ids come out in list order, so the result can be compared directly with a list such as {1,
// 2, 5}.
template <class List> std::vector<int> UnlockedIds(const List& list) {
    std::vector<int> ids;
    for (const auto& record : list)
        if (!record->IsLocked) ids.push_back(record->Id);
    return ids;
}

// Looks at saved values only, so a value set but not yet saved counts as absent. An absent key and
// a string value both give -999, a number no test expects, so either one fails the comparison.
int SavedInt(MemoryPreferenceStore& store, const std::string& key) {
    auto it = store.SavedValues().find(key);
    if (it == store.SavedValues().end() || !std::holds_alternative<int>(it->second)) return -999;
    return std::get<int>(it->second);
}

TEST(GameManagerStartUp, FirstStartOnAnEmptyStore) {
    auto game = Boot(std::make_shared<MemoryPreferenceStore>());
    GameManager& gm = Manager();
    MemoryPreferenceStore& prefs = game->Prefs();
    // A missing balance is treated like a stored 0: it becomes the starting 100, and that is saved
    // during start-up.
    EXPECT_EQ(gm.Currency, 100);
    EXPECT_TRUE(gm.IsCurrencyUpdated);
    EXPECT_EQ(SavedInt(prefs, "Currency"), 100);
    EXPECT_EQ(SavedInt(prefs, "Level1IsLocked"), 0);
    EXPECT_EQ(SavedInt(prefs, "OffLevel1IsLocked"), 0);
    EXPECT_EQ(prefs.GetString("IsLocalCurrencySet"), "No");
    EXPECT_EQ(prefs.GetString("LocalCurrencyOne"), "USD 01");
    EXPECT_EQ(prefs.GetString("LocalCurrencyTwo"), "USD 02");
    EXPECT_EQ(prefs.GetString("LocalCurrencyThree"), "USD 05");
    // GetString above finds the value while SavedValues() does not, so a process ending here would
    // lose this default. It must not be taken as stored.
    EXPECT_FALSE(prefs.SavedValues().count("LocalCurrencyOne")) << "written, but saved only by a later save";
    EXPECT_EQ(gm.SelectedTruckIndex, 0);
    EXPECT_EQ(gm.SelectedTrailerIndex, 0);
    // The indices start at 0, but the record selections stay empty until something assigns them.
    EXPECT_EQ(gm.SelectedTruck, nullptr);
    EXPECT_EQ(gm.SelectedHillLevel, nullptr);
    EXPECT_FALSE(gm.IsGameEnded);
    EXPECT_EQ(UnlockedIds(gm.TrucksDataList), std::vector<int>{1});
    EXPECT_EQ(UnlockedIds(gm.TrailersDataList), std::vector<int>{1});
    EXPECT_EQ(UnlockedIds(gm.HillLevelsDataList), std::vector<int>{1});
    EXPECT_EQ(UnlockedIds(gm.OffroadLevelsDataList), std::vector<int>{1});
    EXPECT_TRUE(game->AppServices().KeepScreenOn());
}

TEST(GameManagerStartUp, StartingCoinsOnlyWhenTheBalanceIsExactlyZero) {
    struct Case {
        int stored;
        int balance;
        bool updated;
    };
    // Starting coins depend on the balance being 0, not on it being low: 1 stays 1 and -20 stays
    // -20. The updated flag is set only where coins were granted. The harness is destroyed at the
    // end of each pass, so the next case boots a new run.
    for (Case c : {Case{0, 100, true}, Case{1, 1, false}, Case{5000, 5000, false}, Case{-20, -20, false}}) {
        auto game = Boot(StoreWith({{"Currency", c.stored}}));
        EXPECT_EQ(Manager().Currency, c.balance) << c.stored;
        EXPECT_EQ(SavedInt(game->Prefs(), "Currency"), c.balance) << c.stored;
        EXPECT_EQ(Manager().IsCurrencyUpdated, c.updated) << c.stored;
    }
}

// Level 2 is the gate of its set. If its key is missing, as in the first case, or stored as 1, as
// in the second, the saved unlock of level 7 has no effect. Level 1 is open regardless, and
// start-up saves that as 0.
TEST(GameManagerStartUp, LockedSecondLevelStopsTheRestOfItsSet) {
    for (const Saved& saved :
         {Saved{{"Level7IsLocked", 0}}, Saved{{"Level2IsLocked", 1}, {"Level7IsLocked", 0}}}) {
        auto game = Boot(StoreWith(saved));
        EXPECT_EQ(UnlockedIds(Manager().HillLevelsDataList), std::vector<int>{1}) << "level 7 stays locked";
        EXPECT_EQ(SavedInt(game->Prefs(), "Level1IsLocked"), 0);
    }
}

TEST(GameManagerStartUp, SavedLevelUnlocksKeepTheirGaps) {
    auto game = Boot(StoreWith({{"Level2IsLocked", 0}, {"Level5IsLocked", 0}}));
    // Once level 2 is open, the others follow their own keys: 3 and 4 have none and stay locked,
    // yet 5 still opens.
    EXPECT_EQ(UnlockedIds(Manager().HillLevelsDataList), (std::vector<int>{1, 2, 5}));
}

TEST(GameManagerStartUp, HillAndOffroadSetsAreAppliedIndependently) {
    struct Case {
        Saved saved;
        std::vector<int> hill;
        std::vector<int> offroad;
    };
    // In the first case OffLevel2 opens the offroad gate, so OffLevel4 counts and gives 1, 2, 4,
    // while Level4 is ignored because Level2 has no key. The second case is the reverse: the hill
    // set opens up to 3 and OffLevel3 is ignored.
    const Case cases[] = {
        {{{"OffLevel2IsLocked", 0}, {"OffLevel4IsLocked", 0}, {"Level4IsLocked", 0}}, {1}, {1, 2, 4}},
        {{{"Level2IsLocked", 0}, {"Level3IsLocked", 0}, {"OffLevel3IsLocked", 0}}, {1, 2, 3}, {1}},
    };
    for (const Case& c : cases) {
        auto game = Boot(StoreWith(c.saved));
        EXPECT_EQ(UnlockedIds(Manager().HillLevelsDataList), c.hill);
        EXPECT_EQ(UnlockedIds(Manager().OffroadLevelsDataList), c.offroad);
    }
}

TEST(GameManagerStartUp, VehicleUnlockedOnlyByAStoredZero) {
    // Any stored number other than 0 means locked, so 1, 5 and -1 all leave the vehicle closed.
    // Vehicles have no gate as levels do: Trailer3 opens although Trailer2 is locked.
    auto game = Boot(StoreWith({{"Truck2IsLocked", 0},
                                {"Truck3IsLocked", 1},
                                {"Truck4IsLocked", 5},
                                {"Trailer3IsLocked", 0},
                                {"Trailer2IsLocked", -1}}));
    EXPECT_EQ(UnlockedIds(Manager().TrucksDataList), (std::vector<int>{1, 2}));
    EXPECT_EQ(UnlockedIds(Manager().TrailersDataList), (std::vector<int>{1, 3}));
}

TEST(GameManagerStartUp, StoredSelectionOutsideItsCatalogueFallsBackToTheFirst) {
    struct Case {
        int truck;
        int trailer;
        int truckIndex;
        int trailerIndex;
    };
    // Valid indices are 0 to 4 for the five trucks and 0 to 2 for the three trailers. The first
    // case holds the last valid pair, the second lies one past both ends. The last case shows that
    // the two are judged apart: truck 2 is kept while trailer -3 becomes 0.
    for (Case c : {Case{4, 2, 4, 2}, Case{5, 3, 0, 0}, Case{-1, 99, 0, 0}, Case{2, -3, 2, 0}}) {
        // Must exist before Boot, because the stored selection is checked during start-up.
        testsupport::WarningCapture warnings;
        auto game = Boot(StoreWith({{"SelectedTruck", c.truck}, {"SelectedTrailer", c.trailer}}));
        // The warning is expected exactly when at least one index was replaced, so the valid pair
        // 4 and 2 has to stay silent.
        EXPECT_EQ(warnings.Saw("is not in the catalogue"),
                  c.truckIndex != c.truck || c.trailerIndex != c.trailer);
        EXPECT_EQ(Manager().SelectedTruckIndex, c.truckIndex) << c.truck;
        EXPECT_EQ(Manager().SelectedTrailerIndex, c.trailerIndex) << c.trailer;
        EXPECT_EQ(SavedInt(game->Prefs(), "SelectedTruck"), c.truckIndex)
            << "the stored key follows the field";
        EXPECT_EQ(SavedInt(game->Prefs(), "SelectedTrailer"), c.trailerIndex);
    }
}

TEST(GameManagerState, BalanceAndSelectionsAreSavedAsTheyChange) {
    auto game = Boot(StoreWith({{"Currency", 5000}}));
    GameManager& gm = Manager();
    // Cleared first, so that the true expected below can come only from the update.
    gm.IsCurrencyUpdated = false;
    // The argument is a signed change, not a new balance: 5000 - 4000 = 1000.
    gm.UpdateCurrencyStatus(-4000);
    EXPECT_EQ(gm.Currency, 1000);
    EXPECT_TRUE(gm.IsCurrencyUpdated);
    EXPECT_EQ(SavedInt(game->Prefs(), "Currency"), 1000);

    // The selected record and the selected index are separate state. Moving the index to 3 must
    // not move the record, which stays on the entry at index 1.
    gm.SelectedTruck = gm.TrucksDataList[1].get();
    gm.UpdateSelectedTruckIndex(3);
    gm.UpdateSelectedTrailerIndex(2);
    EXPECT_EQ(gm.SelectedTruck, gm.TrucksDataList[1].get()) << "the record selection is the garage's";
    EXPECT_EQ(SavedInt(game->Prefs(), "SelectedTruck"), 3);
    EXPECT_EQ(SavedInt(game->Prefs(), "SelectedTrailer"), 2);
}

TEST(GameManagerState, SelectionsReadEmptyOnceTheCataloguesAreRebuilt) {
    auto game = Boot(std::make_shared<MemoryPreferenceStore>());
    GameManager& gm = Manager();
    gm.SelectedTruck = gm.TrucksDataList[2].get();
    gm.SelectedTrailer = gm.TrailersDataList[1].get();
    gm.SelectedHillLevel = gm.HillLevelsDataList[0].get();
    gm.SelectedOffroadLevel = gm.OffroadLevelsDataList[4].get();
    // Shows that the selection was live before the rebuild; otherwise the empty checks below would
    // prove nothing.
    ASSERT_EQ(gm.SelectedTruck->Name, "Truck3");
    // Replaces the lists that own the records. The four selections refer to records of the old
    // lists, so they have to read empty from here on.
    gm.SetData();
    EXPECT_FALSE(gm.SelectedTruck) << "no pointer into the old list is left behind";
    EXPECT_FALSE(gm.SelectedTrailer);
    EXPECT_FALSE(gm.SelectedHillLevel);
    EXPECT_FALSE(gm.SelectedOffroadLevel);
}

TEST(GameManagerState, SettingsReadTheStoreEachTimeAndUpdatesSave) {
    auto game = Boot(std::make_shared<MemoryPreferenceStore>());
    GameManager& gm = Manager();
    // Defaults on an empty store: control type and side read 0, but graphics reads 1, so a missing
    // graphics key is not the same as a stored 0.
    EXPECT_EQ(gm.GetControlType(), 0);
    EXPECT_EQ(gm.GetControlSide(), 0);
    EXPECT_EQ(gm.GetGraphics(), 1);
    gm.UpdateControlType(2);
    gm.UpdateControlSide(1);
    gm.UpdateGraphicsSettings(0);
    EXPECT_EQ(SavedInt(game->Prefs(), "ControlType"), 2);
    EXPECT_EQ(SavedInt(game->Prefs(), "ControlSide"), 1);
    EXPECT_EQ(SavedInt(game->Prefs(), "Graphics"), 0);
    // Changes the store without going through the manager, whose own last update was 0. Getting 2
    // back shows that the getter reads the store on each call.
    game->Prefs().SetInt("Graphics", 2);
    EXPECT_EQ(gm.GetGraphics(), 2) << "nothing is cached";
}

TEST(GameManagerState, UnlockEverythingIsSavedAtOnce) {
    struct Case {
        const char* how;
        std::function<void(GameHarness&)> afterUnlock;
        bool unlockedAfterRestart;
    };
    // Three ways a run can go on after the unlock. The last one does nothing more, so what
    // survives there was saved by UnlockEverything itself.
    const Case cases[] = {
        {"a later save request", [](GameHarness&) { Manager().UpdateControlType(1); }, true},
        {"a normal exit", [](GameHarness& game) { game.Quit(); }, true},
        {"no other save (the process was killed)", [](GameHarness&) {}, true},
    };
    for (const Case& c : cases) {
        std::shared_ptr<MemoryPreferenceStore> afterRun;
        {
            auto game = Boot(std::make_shared<MemoryPreferenceStore>());
            Manager().UnlockEverything();
            EXPECT_EQ(UnlockedIds(Manager().TrucksDataList).size(), 5u) << c.how;
            EXPECT_EQ(UnlockedIds(Manager().OffroadLevelsDataList).size(), 15u) << c.how;
            c.afterUnlock(*game);
            // Has to be taken inside the block, while the first harness still gives access to its
            // store. The block then ends that run before the second boots, so Manager() below
            // refers to the new one.
            afterRun = game->Prefs().Restarted();
        }
        auto game = Boot(afterRun);
        GameManager& gm = Manager();
        // Used as a flag, not as a count: 1 selects the full sizes 5, 3, 15 and 15, while 0 would
        // expect just the first record of each list.
        size_t all = c.unlockedAfterRestart ? 1 : 0;
        EXPECT_EQ(UnlockedIds(gm.TrucksDataList).size(), all ? 5u : 1u) << c.how;
        EXPECT_EQ(UnlockedIds(gm.TrailersDataList).size(), all ? 3u : 1u) << c.how;
        EXPECT_EQ(UnlockedIds(gm.HillLevelsDataList).size(), all ? 15u : 1u) << c.how;
        EXPECT_EQ(UnlockedIds(gm.OffroadLevelsDataList).size(), all ? 15u : 1u) << c.how;
    }
}

TEST(GameManagerLifecycle, DuplicateFromALaterSceneDestroysItself) {
    auto game = Boot(StoreWith({{"Currency", 700}}));
    GameManager* original = GameManager::Instance();
    // Changed in memory and never saved. If the copy rebuilt the catalogues from the store, this
    // truck would be locked again.
    original->TrucksDataList[2]->IsLocked = false;
    // Taken after the boot, so the comparison at the end covers only what happens from the scene
    // load on.
    int saves = game->Prefs().SaveCount();
    game->World().RegisterScene("Later", [](engine::World& world) {
        world.CreateGameObject("GameManager").AddComponent<GameManager>().PrivacyLink =
            "https://example.com/copy";
    });
    game->World().LoadScene("Later");
    // Gives the scene load and the removal of the copy time to finish before the checks.
    game->AdvanceFrames(3);
    EXPECT_EQ(GameManager::Instance(), original);
    EXPECT_EQ(game->World().FindObjectOfType<GameManager>(true), original) << "the copy is gone";
    EXPECT_EQ(original->Currency, 700);
    EXPECT_FALSE(original->TrucksDataList[2]->IsLocked) << "the registered catalogues stay as they were";
    EXPECT_EQ(game->Prefs().SaveCount(), saves) << "the copy did not start up";
}

TEST(GameManagerLifecycle, InstanceSurvivesSceneLoadsAndEndsWithTheRun) {
    {
        auto game = Boot(std::make_shared<MemoryPreferenceStore>());
        GameManager* manager = GameManager::Instance();
        // A scene without a game manager of its own, so the instance found afterwards can only be
        // the one carried over.
        game->World().RegisterScene("Empty", [](engine::World& world) { world.CreateGameObject("Nothing"); });
        game->World().LoadScene("Empty");
        game->AdvanceFrames(2);
        EXPECT_EQ(GameManager::Instance(), manager);
        EXPECT_EQ(manager->TrucksDataList.size(), 5u);
    }
    // Destroying the harness must also clear the instance, or a later run in the same process
    // would find a manager that no longer exists.
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

TEST(GameManagerLinks, LinksOpenThroughTheAppServicesThenTheClickPlays) {
    auto game = Boot(std::make_shared<MemoryPreferenceStore>());
    GameManager& gm = Manager();
    gm.OpenPrivacyPolicy();
    gm.OpenMoreGames();
    // The links are listed in the order of the calls, privacy policy first.
    EXPECT_EQ(game->AppServices().OpenedUrls(), (std::vector<std::string>{gm.PrivacyLink, gm.MoreGamesLink}));
    gm.PrivacyLink = "javascript:alert(1)";
    {
        testsupport::WarningCapture warnings;
        // A refused link gives a warning and leaves the list of opened links at two entries.
        gm.OpenPrivacyPolicy();
        EXPECT_TRUE(warnings.Saw("not opening 'javascript:alert(1)'"));
    }
    EXPECT_EQ(game->AppServices().OpenedUrls().size(), 2u) << "a refused link opens nothing";
    int clicks = 0;
    for (const auto& voice : game->Audio().Played())
        clicks += voice.Clip == "ButtonClick";
    // Three calls, three clicks: the click plays even when the link was refused. The loop adds a
    // comparison, which counts as 1 for a match and 0 otherwise.
    EXPECT_EQ(clicks, 3);
}

} // namespace
