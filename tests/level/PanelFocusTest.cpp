// The level's panels take the keyboard and pad focus as the menu does, but a key pressed as a
// panel opens (Space brakes the truck) does not press the button it opened with.

#include "LevelFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace {

class PanelFocusTest : public testsupport::LevelFixture {
protected:
    engine::UiFocus& Focus() { return Game->Ui().Focus(); }
    std::string Focused() {
        engine::Button* button = Focus().Focused(Game->Ui());
        return button ? button->GetGameObject().Name : "";
    }
};

TEST_F(PanelFocusTest, APanelTakesTheFocusButNoPressOnTheFrameItOpens) {
    Play({});
    IntoTheTruck();
    ASSERT_TRUE(Game->IsActive("CargoSelectionPanel1"));
    // Keys were in use for driving: the panel's main button has the focus at once...
    EXPECT_TRUE(Focus().Move(Game->Ui(), engine::FocusDirection::Down));
    EXPECT_FALSE(Focus().Press(Game->Ui())) << "a key down as the panel opened presses nothing";
    EXPECT_TRUE(Game->IsActive("CargoSelectionPanel1"));
    // ...and a moment later the keys choose a cargo.
    Game->AdvanceSeconds(0.5f);
    Focus().Move(Game->Ui(), engine::FocusDirection::Right);
    EXPECT_EQ(Focused(), "CargoSelectionPanel1Cargo1");
    EXPECT_TRUE(Focus().Press(Game->Ui()));
    EXPECT_FALSE(Game->IsActive("CargoSelectionPanel1"));
}

TEST_F(PanelFocusTest, ThePauseIsResumedByKeysAlone) {
    Play({});
    IntoTheTruck();
    LoadCargo();
    ASSERT_TRUE(Game->Press("PauseButton"));
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->IsActive("PausePanel"); }, 3));
    Focus().Move(Game->Ui(), engine::FocusDirection::Up);
    EXPECT_EQ(Focused(), "ResumeButton");
    EXPECT_FALSE(Focus().Press(Game->Ui()));
    Game->AdvanceSeconds(0.5f);
    EXPECT_TRUE(Focus().Press(Game->Ui()));
    ASSERT_TRUE(Game->AdvanceUntil([this] { return !Game->IsActive("PausePanel"); }, 2));
    EXPECT_EQ(TimeScale(), 1.0f);
}

} // namespace
