// Night levels driven in a real window. The first switch of the headlights in the middle of a
// drive: the shaders the lit road needs were readied while the level loaded, so the switch
// compiles none. And what the level keeps: scenery lives on the GPU alone, and the menu's
// programs are let go. Runs the game in this process under the virtual display.

#include "InProcessWindowGame.h"

#include "app/DesktopGame.h"
#include "core/GameManager.h"
#include "level/GamePlay.h"
#include "level/PlayUI.h"

#include "platform/backends/gl/GlSceneRenderer.h"
#include "platform/backends/gl/GlShader.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

class HeadlightsWindowTest : public windowtest::InProcessWindowGame {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
        StartAtMenu(MenuOptions());
    }
    void Press(const std::string& name) {
        engine::GameObject* object = World().Find(name);
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<engine::Button>()->Click();
    }
    // Night on level 4 of a set, in the truck with the engine running and the countdown going.
    void DriveAtNight(bool offroad = false) {
        game::GameManager& m = *game::GameManager::Instance();
        m.IsOffroadMode = offroad;
        (offroad ? m.SelectedOffroadLevel : m.SelectedHillLevel) =
            (offroad ? m.OffroadLevelsDataList : m.HillLevelsDataList)[3].get();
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
    const engine::Mesh& MeshOf(const std::string& name) {
        engine::GameObject* object = World().FindIncludingInactive(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<engine::MeshRenderer>()->MeshData;
    }
};

TEST_F(HeadlightsWindowTest, TheFirstSwitchCompilesNoShaderInTheMiddleOfADrive) {
    DriveAtNight();
    EXPECT_EQ(BuiltAtTheSwitch(), 0);
}

// Offroad level 4: night, with a field of boulders that are solid as well as drawn.
TEST_F(HeadlightsWindowTest, ALevelKeepsItsSceneryOnTheGpuAndLetsTheMenusProgramsGo) {
    const int menuPrograms = Game->SceneRenderer().Stats().SurfacePrograms;
    DriveAtNight(true);
    Frames(90); // past the settling of the level's first second
    for (const char* scenery : {"GreenTrees", "OffroadTrack"}) {
        EXPECT_TRUE(MeshOf(scenery).IsFreed()) << scenery;
        EXPECT_GT(MeshOf(scenery).IndexCount(), 0u) << scenery;
    }
    const engine::Mesh& boulders = MeshOf("RockFieldRocks");
    EXPECT_FALSE(boulders.IsFreed()) << "its collider reads it";
    EXPECT_FALSE(boulders.Vertices.empty());
    // The menu is drawn with shadows, which the night has none of: its program is let go, and
    // nothing the level draws with is.
    ASSERT_GT(menuPrograms, 0);
    EXPECT_GE(Game->SceneRenderer().Stats().SurfaceProgramsDropped, 1);
    const int before = engine::gl::GlShader::BuildCount();
    Frames(30);
    EXPECT_EQ(engine::gl::GlShader::BuildCount(), before);
}

} // namespace
