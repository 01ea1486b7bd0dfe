// The saved game in play: a kill at every commit of a purchase, a completion, a reward and a skip
// leaves a sound file holding whole actions only; a save that fails is tried again on a later
// frame, told to the player once and never taken for done.

#include "GameHarness.h"
#include "WarningCapture.h"

#include "core/GameManager.h"
#include "core/SaveNotice.h"
#include "level/PlayUI.h"

#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::GameHarness;
using testsupport::HarnessOptions;

namespace {

// The keys whose values must move together: each player action below changes several of them.
const char* const Watched[] = {"Currency",       "Truck2IsLocked",         "SelectedTruck",
                               "Level3IsLocked", "Level2IsPassed",         "Level4IsLocked",
                               "Level3IsPassed", "IsPrivacyPolicyAccepted"};
using Values = std::map<std::string, std::string>;

std::string Read(const engine::PreferenceStore& store, const std::string& key) {
    if (!store.HasKey(key)) return "-";
    std::string text = store.GetString(key, "\x01");
    return text != "\x01" ? text : std::to_string(store.GetInt(key));
}

Values WatchedValues(const engine::PreferenceStore& store) {
    Values values;
    for (const char* key : Watched)
        values[key] = Read(store, key);
    return values;
}

std::string Show(const Values& values) {
    std::string text;
    for (const auto& [key, value] : values)
        text += key + "=" + value + " ";
    return text;
}

class KillTestInPlay : public ::testing::Test {
protected:
    KillTestInPlay() : Dir(fs::temp_directory_path() / ("kill-in-play-" + std::to_string(::getpid()))) {
        fs::remove_all(Dir);
        fs::create_directories(Dir / "snapshots");
    }
    ~KillTestInPlay() override { fs::remove_all(Dir); }

    // What a kill right after this commit leaves: the file and its journal as they are now.
    void Snapshot() {
        fs::path into = Dir / "snapshots" / std::to_string(Snapshots.size());
        fs::create_directories(into);
        for (const char* name : {"prefs.sqlite", "prefs.sqlite-journal"})
            if (fs::exists(Dir / "save" / name)) fs::copy_file(Dir / "save" / name, into / name);
        Snapshots.push_back(into);
    }

    // The watched values once an action is done: the only states a kill may leave.
    void ActionDone(const char* name) { Whole.push_back({name, WatchedValues(*Store)}); }

    game::GameManager& Manager() { return *game::GameManager::Instance(); }
    game::PlayUI& Ui() { return *game::PlayUI::Instance; }

    void PlayLevel(GameHarness& game, int level) {
        game::GameManager& manager = Manager();
        manager.IsOffroadMode = false;
        manager.SelectedHillLevel = manager.HillLevelsDataList[static_cast<size_t>(level - 1)].get();
        manager.SelectedTruck = manager.TrucksDataList[0].get();
        manager.SelectedTrailer = manager.TrailersDataList[0].get();
        game.World().LoadScene("GamePlay");
        ASSERT_TRUE(game.AdvanceUntil([&] { return game.World().ActiveSceneName() == "GamePlay"; }, 5));
        game.AdvanceFrames(2);
    }

    fs::path Dir;
    std::shared_ptr<engine::SqlitePreferenceStore> Store;
    std::vector<fs::path> Snapshots;
    std::vector<std::pair<const char*, Values>> Whole;
};

TEST_F(KillTestInPlay, EveryCommitOfAPurchaseACompletionARewardAndASkipKeepsWholeActions) {
    {
        auto seeded = engine::SqlitePreferenceStore::Open(Dir / "save" / "prefs.sqlite");
        seeded->SetInt("Currency", 5000); // enough for truck 2
        ASSERT_TRUE(seeded->Save());
    }
    Store = engine::SqlitePreferenceStore::Open(Dir / "save" / "prefs.sqlite");
    ActionDone("before the run");
    Store->AfterCommit = [this] { Snapshot(); };
    HarnessOptions options;
    options.SavedGame = Store;
    GameHarness game(options);
    game.AdvanceFrames(3);
    ActionDone("start-up");

    ASSERT_TRUE(game.AdvanceUntil([&] { return game.IsActive("PrivacyAcceptButton"); }, 5));
    ASSERT_TRUE(game.Press("PrivacyAcceptButton"));
    ActionDone("consent");
    ASSERT_TRUE(game.AdvanceUntil([&] { return game.World().ActiveSceneName() == "MainMenu"; }, 20));
    game.AdvanceSeconds(0.5f);
    ActionDone("menu"); // the stand shows the saved truck, and saves it as the selection

    // A purchase: the coins with the unlock and its selection.
    ASSERT_TRUE(game.Press("PlayButton"));
    game.AdvanceSeconds(1.5f);
    ASSERT_TRUE(game.Press("TruckRightArrow"));
    ASSERT_TRUE(game.Press("BuyButtonOnTruckSelection"));
    game.AdvanceSeconds(0.5f);
    ASSERT_TRUE(game.Press("BWCBtnOnTruckBOP"));
    ASSERT_EQ(Store->GetInt("Truck2IsLocked"), 0);
    ActionDone("purchase");

    // A completion of hill level 2: the reward with the next level's unlock and the passed flag.
    PlayLevel(game, 2);
    ASSERT_TRUE(game.Press("SkipButton"));
    ASSERT_TRUE(game.Press("StartEngineButton"));
    game.AdvanceFrames(1);
    ASSERT_TRUE(game.Press("CargoSelectionPanel1Cargo0")); // the cargo sets the reward
    ASSERT_TRUE(game.AdvanceUntil([&] { return Ui().IsTimerRunning(); }, 6));
    ActionDone("on foot skipped for good");
    Ui().ShowLevelComplete();
    ActionDone("completion");
    ASSERT_TRUE(game.AdvanceUntil([&] { return game.IsActive("DoubleRewardPanel"); }, 5));
    // The complete screen's reward, closed for the plain amount.
    ASSERT_TRUE(game.Press("CloseDoubleRewardButton"));
    ActionDone("reward");

    // A skip of level 3 after a failure: its unlock and passed flag.
    PlayLevel(game, 3);
    Ui().LevelFail();
    ASSERT_TRUE(game.AdvanceUntil([&] { return game.IsActive("SkipLevelButtonOnLevelFailed"); }, 5));
    ASSERT_TRUE(game.Press("SkipLevelButtonOnLevelFailed"));
    ASSERT_TRUE(game.Press("SkipLevelPanelYesButton"));
    ASSERT_TRUE(game.AdvanceUntil([&] { return Store->GetInt("Level4IsLocked", 1) == 0; }, 5));
    ActionDone("skip");
    game.AdvanceFrames(3);

    ASSERT_GE(Snapshots.size(), 6u) << "start-up, consent, purchase, completion, reward, skip";
    size_t reached = 0; // kills are in time order: each leaves the same or a later whole action
    for (size_t i = 0; i < Snapshots.size(); ++i) {
        SCOPED_TRACE("kill after commit " + std::to_string(i));
        fs::path file = Snapshots[i] / "prefs.sqlite";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        std::string check;
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] ? values[0] : "";
                return 0;
            },
            &check, nullptr);
        sqlite3_close(db);
        EXPECT_EQ(check, "ok") << "the file is sound";
        testsupport::WarningCapture warnings; // a restart says nothing of damage
        Values restarted = WatchedValues(*engine::SqlitePreferenceStore::Open(file));
        EXPECT_FALSE(warnings.Saw("damaged"));
        size_t match = reached;
        while (match < Whole.size() && Whole[match].second != restarted)
            ++match;
        ASSERT_LT(match, Whole.size()) << "torn: " << Show(restarted) << "is no whole action";
        reached = match;
    }
    EXPECT_EQ(Whole[reached].first, std::string("skip")) << "the last commit holds the last action";
}

// A save that fails (a full disk, a save held by another program) is tried again about once a
// second while the game runs on, is told once in a quiet notice, and the notice says when the
// progress is saved again.
TEST(SaveFailure, IsTriedAgainOnLaterFramesToldOnceAndSavedOnceStorageIsBack) {
    HarnessOptions options;
    GameHarness game(options);
    ASSERT_TRUE(game.AdvanceUntil([&] { return game.IsActive("PrivacyAcceptButton"); }, 5));
    game.Prefs().FailSaves(true);
    testsupport::WarningCapture quiet; // no warning is expected: a memory store says nothing
    ASSERT_TRUE(game.Press("PrivacyAcceptButton"));
    engine::PreferenceStore& store = game.World().Service<engine::PreferenceStore>();
    EXPECT_TRUE(store.SaveFailed());
    EXPECT_TRUE(store.HasUnsavedChanges());
    game.AdvanceFrames(1);
    ASSERT_TRUE(game.IsActive("SaveNoticePanel"));
    EXPECT_EQ(game.TextOf("SaveNoticeText"), game::SaveNotice::FailedText);

    const int failedBefore = store.FailedSaves();
    game.AdvanceSeconds(10);
    const int retries = store.FailedSaves() - failedBefore;
    EXPECT_GE(retries, 5) << "tried again while failing";
    EXPECT_LE(retries, 12) << "about once a second, not every frame";
    EXPECT_FALSE(game.IsActive("SaveNoticePanel")) << "told once, then quiet";
    EXPECT_EQ(game.Prefs().Restarted()->GetString("IsPrivacyPolicyAccepted"), "") << "not saved yet";

    game.Prefs().FailSaves(false);
    ASSERT_TRUE(game.AdvanceUntil([&] { return !store.HasUnsavedChanges(); }, 2)) << "the next try saves";
    EXPECT_EQ(game.Prefs().Restarted()->GetString("IsPrivacyPolicyAccepted"), "Yes");
    game.AdvanceFrames(1);
    ASSERT_TRUE(game.IsActive("SaveNoticePanel"));
    EXPECT_EQ(game.TextOf("SaveNoticeText"), game::SaveNotice::SavedText);
    game.AdvanceSeconds(game::SaveNotice::ShowSeconds + 0.5f);
    EXPECT_FALSE(game.IsActive("SaveNoticePanel"));
}

} // namespace
