#pragma once
// Boots the game through the loading screen into the menu and reads the menu as a player sees
// it: which page is on screen, which overlays are open, which camera films.

#include "GameHarness.h"

#include "frontend/MainMenu.h"

#include "core/GameManager.h"

#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// The eight pages, by the object names of the menu scene.
inline const char* const MenuPages[] = {
    "MainMenuPanel",   "TruckSelectionPanel", "TrailerSelectionPanel", "ModeSelectionPanel",
    "HillLevelsPanel", "OffroadLevelsPanel",  "LoadingPanel",          "ExitPanel"};

class MenuHarness : public GameHarness {
public:
    // Consent given beforehand, so the loading screen goes straight to the menu.
    static HarnessOptions Options(HarnessOptions options = {}) {
        options.Preferences->SetString("IsPrivacyPolicyAccepted", "Yes");
        return options;
    }

    explicit MenuHarness(HarnessOptions options = Options()) : GameHarness(std::move(options)) {
        bool reached = AdvanceUntil([this] { return World().ActiveSceneName() == "MainMenu"; }, 20.0f);
        EXPECT_TRUE(reached) << "the menu did not load";
        AdvanceSeconds(0.2f); // the stand is filled 0.1 s after the menu opens
    }

    game::MainMenu& Menu() {
        game::MainMenu* menu = game::MainMenu::Instance.Get();
        ENGINE_ASSERT(menu != nullptr, "the menu scene is not loaded");
        return *menu;
    }
    game::GameManager& Manager() { return *game::GameManager::Instance(); }

    // Presses a button and lets its slide or grow finish.
    void PressAndSettle(const std::string& name) {
        Press(name);
        Settle();
    }
    // Lets every page slide and overlay animation end (they last InTime).
    void Settle() { AdvanceSeconds(Menu().InTime + 0.1f); }

    float LocalX(const std::string& name) const {
        engine::GameObject* object = FindAny(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? object->GetTransform().LocalPosition.x : 0.0f;
    }
    // The page whose local x is 0, or "none"/"several".
    std::string PageOnScreen() const {
        std::string found = "none";
        for (const char* page : MenuPages)
            if (std::abs(LocalX(page)) < 0.5f) found = found == "none" ? page : "several";
        return found;
    }
    bool IsOpen(const std::string& overlay) const {
        engine::GameObject* object = FindAny(overlay);
        EXPECT_NE(object, nullptr) << overlay;
        return object && object->GetTransform().LocalScale.x > 0.99f;
    }
    bool IsShut(const std::string& overlay) const {
        engine::GameObject* object = FindAny(overlay);
        EXPECT_NE(object, nullptr) << overlay;
        return object && object->GetTransform().LocalScale.x < 0.01f;
    }
    // "AnimatedCamera", "RotatingCamera", "both" or "none".
    std::string CameraOn() const {
        bool animated = IsActive("AnimatedCamera"), rotating = IsActive("RotatingCamera");
        if (animated && rotating) return "both";
        return animated ? "AnimatedCamera" : rotating ? "RotatingCamera" : "none";
    }
    // The catalogue index of the truck model shown on the stand, or -1 for none or several.
    int TruckOnStand() const { return ModelOnStand("StandTruck", 5); }
    int TrailerOnStand() const { return ModelOnStand("StandTrailer", 3); }

    // From the main page to the truck page, past the play button's interstitial.
    void OpenGarage() {
        PressAndSettle("PlayButton");
        AdvanceUntil([this] { return PageOnScreen() == "TruckSelectionPanel"; }, 5.0f);
        Settle();
    }
    // From the main page to the mode page with the truck on the stand (unlocked).
    void OpenModePage() {
        OpenGarage();
        PressAndSettle("PlayButtonOnTruckSelection");
        if (PageOnScreen() == "TrailerSelectionPanel") PressAndSettle("PlayButtonOnTrailerSelection");
    }

private:
    int ModelOnStand(const std::string& prefix, int count) const {
        int shown = -1;
        for (int i = 0; i < count; ++i)
            if (IsActive(prefix + std::to_string(i + 1))) shown = shown == -1 ? i : -2;
        return shown < 0 ? -1 : shown;
    }
};

} // namespace testsupport
