#pragma once
// Records a drive for the replay tests: the game boots to the menu, enters a level with the
// given choices, as the menu's play button does, and the route driver plays it for a while.
// The tape is written when the run ends.

#include "GameHarness.h"

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "level/GamePlay.h"
#include "level/RouteDriver.h"

#include "platform/engine/World.h"
#include "replay/StateHash.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

struct Drive {
    bool Offroad;
    int Level, Truck, Trailer;
    float Seconds;      // simulated seconds driven
    float FrameSeconds; // simulated seconds a frame
};

// What the recorded run ended with.
struct DriveEnd {
    std::string Hash;
    engine::Vector3 Truck;
    bool Coupled = false;
    bool Completed = false;
};

inline HarnessOptions ConsentedOptions(float frameSeconds) {
    HarnessOptions options;
    options.FrameSeconds = frameSeconds;
    options.Preferences->SetString("IsPrivacyPolicyAccepted", "Yes");
    return options;
}

inline DriveEnd RecordDrive(const Drive& drive, const std::string& path) {
    HarnessOptions options = ConsentedOptions(drive.FrameSeconds);
    options.RecordPath = path;
    GameHarness game(options);
    EXPECT_TRUE(game.AdvanceUntil(
        [&game] { return game.World().ActiveSceneName() == game::SceneNames::MainMenu; }, 20));
    game::GameManager& manager = *game::GameManager::Instance();
    manager.IsOffroadMode = drive.Offroad;
    auto& levels = drive.Offroad ? manager.OffroadLevelsDataList : manager.HillLevelsDataList;
    (drive.Offroad ? manager.SelectedOffroadLevel : manager.SelectedHillLevel) =
        levels[static_cast<size_t>(drive.Level - 1)].get();
    manager.SelectedTruck = manager.TrucksDataList[static_cast<size_t>(drive.Truck - 1)].get();
    manager.SelectedTrailer = manager.TrailersDataList[static_cast<size_t>(drive.Trailer - 1)].get();
    game.World().LoadScene(game::SceneNames::GamePlay);
    EXPECT_TRUE(game.AdvanceUntil([] { return game::GamePlay::Instance.Get() != nullptr; }, 2));
    game::GamePlay::Instance->GetGameObject().AddComponent<game::RouteDriver>();
    game.AdvanceSeconds(drive.Seconds);
    DriveEnd end;
    end.Completed = game.IsActive("LevelCompletePanel");
    end.Truck = game::GamePlay::Instance->GetTransform().Position();
    end.Coupled = game::GamePlay::Instance->IsTrailerAttached;
    end.Hash = game::StateHashText(game.World());
    game.App().Shutdown();
    return end;
}

} // namespace testsupport
