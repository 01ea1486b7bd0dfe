#pragma once
// Boots the game to the menu, makes the menu's choices in the game manager and loads the level
// scene, as the menu's play button does.

#include "GameHarness.h"

#include "core/GameManager.h"
#include "level/GamePlay.h"
#include "level/LevelManager.h"
#include "level/PlayUI.h"

#include "platform/engine/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/TruckController.h"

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
        options.FrameSeconds = FrameSeconds;
        if (store) options.Preferences = std::move(store);
        options.Preferences->SetString("IsPrivacyPolicyAccepted", "Yes");
        Game.reset(); // one world at a time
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

    // Picks the panel's first cargo and waits out the loading: the countdown then runs.
    void LoadCargo() {
        for (const char* button :
             {"CargoSelectionPanel1Cargo0", "CargoSelectionPanel2Cargo0", "CargoSelectionPanel3Cargo0"})
            if (Game->IsActive(button)) {
                ASSERT_TRUE(Game->Press(button));
                break;
            }
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Ui().IsTimerRunning(); }, 6));
    }
    // Puts the truck down at a place (its height from the ground below), standing still.
    void Teleport(engine::Vector3 at, float lift = 0.3f);
    // Whether the level's banner (slot 1, the rectangle) is on screen.
    bool LevelBannerShown() {
        for (const auto& banner : Game->AdNetwork().BannersOnScreen())
            if (banner.AdUnitId == "cargo-truck/banner-rectangle") return true;
        return false;
    }
    // Runs whole physics steps (frames are one step long in these tests).
    void Steps(int count) { Game->AdvanceFrames(count); }

    // One frame is one physics step, so steps can be counted.
    float FrameSeconds = 0.02f;
    std::unique_ptr<GameHarness> Game;
};

inline void LevelFixture::Teleport(engine::Vector3 at, float lift) {
    engine::RaycastHit ground;
    if (engine::Physics::Raycast(at + engine::Vector3{0, 50, 0}, {0, -1, 0}, 100, ground,
                                 engine::PhysicsLayers::DefaultRaycastLayers, engine::TriggerQuery::Ignore))
        at.y = ground.Point.y + lift;
    engine::Transform& truck = Truck().GetTransform();
    truck.SetPosition(at);
    if (auto* body = Truck().GetGameObject().GetComponent<engine::Rigidbody>()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}

} // namespace testsupport
