#pragma once
// Boots the game to the menu, makes the menu's choices in the game manager and loads the level
// scene, as the menu's play button does.

#include "GameHarness.h"

#include "core/GameManager.h"
#include "level/GamePlay.h"
#include "level/LevelManager.h"
#include "level/PlayUI.h"

#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

struct LevelChoice {
    bool Offroad = false;
    int Level = 1;   // 1-based level number in its set
    int Truck = 1;   // truck Id
    int Trailer = 1; // trailer Id
};

class LevelFixture : public ::testing::Test {
protected:
    // Starts a new run on the given store (a shared one plays a restart) and enters the level.
    void Play(LevelChoice choice, std::shared_ptr<engine::MemoryPreferenceStore> store = nullptr) {
        HarnessOptions options;
        if (store) options.Preferences = std::move(store);
        options.Preferences->SetString("IsPrivacyPolicyAccepted", "Yes");
        Game = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->World().ActiveSceneName() == "MainMenu"; }, 20));
        Choose(choice);
        Game->World().LoadScene("GamePlay");
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->World().ActiveSceneName() == "GamePlay"; }, 2));
        Game->AdvanceFrames(2);
    }

    void Choose(LevelChoice choice) {
        game::GameManager& manager = *game::GameManager::Instance();
        manager.IsOffroadMode = choice.Offroad;
        auto& levels = choice.Offroad ? manager.OffroadLevelsDataList : manager.HillLevelsDataList;
        (choice.Offroad ? manager.SelectedOffroadLevel : manager.SelectedHillLevel) =
            levels[static_cast<size_t>(choice.Level - 1)].get();
        manager.SelectedTruck = manager.TrucksDataList[static_cast<size_t>(choice.Truck - 1)].get();
        manager.SelectedTrailer = manager.TrailersDataList[static_cast<size_t>(choice.Trailer - 1)].get();
    }

    game::GameManager& Manager() { return *game::GameManager::Instance(); }
    game::LevelManager& Level() { return *game::LevelManager::Instance; }
    game::PlayUI& Ui() { return *game::PlayUI::Instance; }
    game::GamePlay& Truck() { return *game::GamePlay::Instance; }
    float TimeScale() { return Game->World().Time.TimeScale; }
    // Skips the on-foot phase and starts the engine, as the player's first two presses do.
    void IntoTheTruck() {
        ASSERT_TRUE(Game->Press("SkipButton"));
        ASSERT_TRUE(Game->Press("StartEngineButton"));
        Game->AdvanceFrames(1);
    }

    std::unique_ptr<GameHarness> Game;
};

} // namespace testsupport
