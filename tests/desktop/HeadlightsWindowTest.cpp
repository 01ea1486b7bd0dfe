// The first switch of the headlights in the middle of a drive, in a real window: the shaders the
// lit road needs were readied while the level loaded, so the switch compiles none. Runs the game
// in this process under the virtual display.

#include "app/DesktopGame.h"
#include "core/GameManager.h"
#include "level/GamePlay.h"
#include "level/PlayUI.h"

#include "platform/backends/gl/GlSceneRenderer.h"
#include "platform/backends/gl/GlShader.h"
#include "platform/engine/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

class HeadlightsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
        app::DesktopOptions options;
        options.Game.AdsMode = "off";
        auto store = std::make_shared<engine::MemoryPreferenceStore>();
        store->SetString("IsPrivacyPolicyAccepted", "Yes");
        options.Game.Preferences = store;
        options.RunInBackground = true;
        Game = std::make_unique<app::DesktopGame>(options);
        ASSERT_TRUE(Game->Open());
        ASSERT_TRUE(Until([this] { return World().ActiveSceneName() == "MainMenu"; }, 5000));
    }
    engine::World& World() { return Game->Game().GetWorld(); }
    bool Until(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i)
            Game->Step();
        return done();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Game->Step();
    }
    void Press(const std::string& name) {
        engine::GameObject* object = World().Find(name);
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<engine::Button>()->Click();
    }
    // Night on hill level 4, in the truck with the engine running and the countdown going.
    void DriveAtNight() {
        game::GameManager& m = *game::GameManager::Instance();
        m.IsOffroadMode = false;
        m.SelectedHillLevel = m.HillLevelsDataList[3].get();
        m.SelectedTruck = m.TrucksDataList[0].get();
        World().LoadScene("GamePlay");
        ASSERT_TRUE(Until([this] { return World().ActiveSceneName() == "GamePlay"; }, 500));
        Frames(2);
        Press("SkipButton");
        Frames(2);
        Press("StartEngineButton");
        Frames(2);
        Press("CargoSelectionPanel1Cargo0");
        ASSERT_TRUE(Until([] { return game::PlayUI::Instance->IsTimerRunning(); }, 5000));
    }
    // Shader programs built over the frames after the headlights come on.
    int BuiltAtTheSwitch() {
        Frames(30); // the level settles; standby shaders are readied a few a frame
        const int before = engine::gl::GlShader::BuildCount();
        Press("HeadlightsOn");
        Frames(10);
        EXPECT_TRUE(game::GamePlay::Instance->Headlights->ActiveSelf());
        return engine::gl::GlShader::BuildCount() - before;
    }
    std::unique_ptr<app::DesktopGame> Game;
};

TEST_F(HeadlightsWindowTest, TheFirstSwitchCompilesNoShaderInTheMiddleOfADrive) {
    DriveAtNight();
    EXPECT_EQ(BuiltAtTheSwitch(), 0);
}

} // namespace
