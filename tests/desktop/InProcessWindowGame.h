#pragma once
// The desktop game run in the test's own process under the virtual display, for window tests
// that step it frame by frame: consent given, ads off, kept running when unfocused. Derive from
// it and call StartAtMenu() in SetUp.

#include "app/DesktopGame.h"

#include "platform/engine/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace windowtest {

class InProcessWindowGame : public ::testing::Test {
protected:
    // The options every such test starts from; adjust them before StartAtMenu().
    static app::DesktopOptions MenuOptions() {
        app::DesktopOptions options;
        options.Game.AdsMode = "off";
        auto store = std::make_shared<engine::MemoryPreferenceStore>();
        store->SetString("IsPrivacyPolicyAccepted", "Yes");
        options.Game.Preferences = store;
        options.RunInBackground = true;
        return options;
    }
    // Opens the window and steps until the menu is the active scene; a fatal failure if not.
    void StartAtMenu(const app::DesktopOptions& options) {
        Game = std::make_unique<app::DesktopGame>(options);
        ASSERT_TRUE(Game->Open());
        ASSERT_TRUE(Until([this] { return World().ActiveSceneName() == "MainMenu"; }, 5000));
    }
    engine::World& World() { return Game->Game().GetWorld(); }
    // Steps at most frames frames until done; returns whether it is.
    bool Until(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i)
            Game->Step();
        return done();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Game->Step();
    }

    std::unique_ptr<app::DesktopGame> Game;
};

} // namespace windowtest
