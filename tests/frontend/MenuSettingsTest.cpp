// The menu's settings panel: every code of every group, what is stored, what is applied at once,
// and stored values the panel does not know.

#include "MenuHarness.h"
#include "WarningCapture.h"

#include "core/SettingsChoices.h"
#include "platform/render/RenderSettings.h"
#include "vehicles/MobileInput.h"

#include <optional>
#include <string>
#include <vector>

using testsupport::HarnessOptions;
using testsupport::MenuHarness;

namespace {

// The one active highlight of a group, "none" or "several".
std::string OnlyGlow(MenuHarness& game, const std::vector<std::string>& group) {
    // The first active glow gives its name and a second turns the result into "several". A third
    // leaves it so, because the result is no longer "none".
    std::string on = "none";
    for (const std::string& glow : group)
        if (game.IsActive(glow)) on = on == "none" ? glow : "several";
    return on;
}

const std::vector<std::string> SoundGlows{"SoundOnGlow", "SoundOffGlow"};
const std::vector<std::string> ControlGlows{"TouchControlGlow", "SteeringControlGlow", "TiltControlGlow"};
const std::vector<std::string> SideGlows{"LeftControlGlow", "RightControlGlow"};
// The order matters: a glow's position is its stored graphics code, and a test below indexes this
// list with the quality level (0 low, 1 medium, 2 high).
const std::vector<std::string> GraphicsGlows{"LowGlow", "MediumGlow", "HighGlow"};

// Reads the level the renderer really uses, not the stored preference, so the tests can tell a
// setting that was saved from one that was applied.
int Quality(MenuHarness& game) {
    return game.World().Service<engine::RenderSettings>().QualityLevel;
}
game::MobileInputMode InputMode(MenuHarness& game) {
    return game.World().Service<game::MobileInput>().Mode;
}

// Nothing but the consent is stored here, so these are the values the menu falls back on when the
// setting keys are missing.
TEST(MenuSettings, AFirstStartShowsSoundOnTouchLeftAndMediumAtQualityOne) {
    MenuHarness game;
    EXPECT_EQ(OnlyGlow(game, SoundGlows), "SoundOnGlow");
    EXPECT_EQ(OnlyGlow(game, ControlGlows), "TouchControlGlow");
    EXPECT_EQ(OnlyGlow(game, SideGlows), "LeftControlGlow");
    EXPECT_EQ(OnlyGlow(game, GraphicsGlows), "MediumGlow");
    EXPECT_EQ(Quality(game), 1);
    EXPECT_EQ(InputMode(game), game::MobileInputMode::TouchButtons);
}

// One settings panel serves the whole table. Each row checks the stored code, the highlight and,
// where a group has one, the effect in the running game.
TEST(MenuSettings, EveryButtonStoresItsCodeLightsItsGlowAndAppliesAtOnce) {
    struct Case {
        const char* Button;
        const char* Key;
        int Code;
        // The whole group and not just one glow, so that a row also fails when the previous
        // highlight stays lit next to the new one.
        const std::vector<std::string>* Group;
        const char* Glow;
    };
    // Within each group the first button differs from the first-start choice and the last one
    // returns to it, so each press has a visible change to make. A row that repeated the current
    // choice would pass even if its button did nothing.
    const Case cases[] = {
        {"SoundOffButton", "GameSound", 0, &SoundGlows, "SoundOffGlow"},
        {"SoundOnButton", "GameSound", 1, &SoundGlows, "SoundOnGlow"},
        {"SteeringControlButton", "ControlType", 1, &ControlGlows, "SteeringControlGlow"},
        {"TiltControlButton", "ControlType", 2, &ControlGlows, "TiltControlGlow"},
        {"TouchControlButton", "ControlType", 0, &ControlGlows, "TouchControlGlow"},
        {"RightControlButton", "ControlSide", 1, &SideGlows, "RightControlGlow"},
        {"LeftControlButton", "ControlSide", 0, &SideGlows, "LeftControlGlow"},
        {"HighButton", "Graphics", 2, &GraphicsGlows, "HighGlow"},
        {"LowButton", "Graphics", 0, &GraphicsGlows, "LowGlow"},
        {"MediumButton", "Graphics", 1, &GraphicsGlows, "MediumGlow"},
    };
    MenuHarness game;
    game.PressAndSettle("SettingsButton");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Button);
        game.Press(c.Button);
        // The fallback of -1 is no valid code, so a key that was never written cannot pass for
        // code 0.
        EXPECT_EQ(game.Prefs().GetInt(c.Key, -1), c.Code);
        EXPECT_EQ(OnlyGlow(game, *c.Group), c.Glow);
        if (std::string(c.Key) == "GameSound") {
            // The sound code is also the expected master volume: 0 is silent and 1 is full.
            EXPECT_FLOAT_EQ(game.Audio().MasterVolume(), c.Code);
        }
        if (std::string(c.Key) == "ControlType") {
            // The enum's numbers have to match the stored control codes. Reordering
            // MobileInputMode would change what saved games mean.
            EXPECT_EQ(static_cast<int>(InputMode(game)), c.Code);
        }
        if (std::string(c.Key) == "Graphics") {
            EXPECT_EQ(Quality(game), c.Code);
        }
    }
}

// Tilt asks the system for its sensor; refused (a browser whose player said no, or a computer
// with none), the steering wheel takes over: stored, lit and applied, with a notice.
TEST(MenuSettings, TiltTheSystemCannotGiveFallsBackToTheWheelWithANotice) {
    for (bool available : {true, false}) {
        SCOPED_TRACE(available ? "granted" : "refused");
        MenuHarness game;
        // Set before the press, because the press is what asks for the sensor.
        game.AppServices().TiltSensorAvailable = available;
        game.PressAndSettle("SettingsButton");
        game.Press("TiltControlButton");
        // Gives the answer a frame to take effect before the stored code, the mode and the glow
        // are read.
        game.AdvanceFrames(1);
        EXPECT_EQ(game.AppServices().TiltRequests, 1);
        // Code 2 is tilt and code 1 the steering wheel, so a refusal must leave 1 in the
        // preferences and not the 2 the player pressed.
        const int expected = available ? 2 : 1;
        EXPECT_EQ(game.Prefs().GetInt("ControlType", -1), expected);
        EXPECT_EQ(static_cast<int>(InputMode(game)), expected);
        EXPECT_EQ(OnlyGlow(game, ControlGlows), available ? "TiltControlGlow" : "SteeringControlGlow");
        EXPECT_EQ(game.IsActive("SaveNoticePanel"), !available);
        if (!available) {
            EXPECT_EQ(game.TextOf("SaveNoticeText"), game::SettingsChoices::NoTiltText);
        }
        game.Press("SteeringControlButton"); // the other types ask for nothing
        game.Press("TouchControlButton");
        EXPECT_EQ(game.AppServices().TiltRequests, 1);
    }
}

// A browser grants tilt for one visit: a stored tilt is asked for again as a screen applies the
// settings, and falls back to the wheel when the answer is no.
TEST(MenuSettings, AStoredTiltIsAskedForAgainAndFallsBackWhenRefused) {
    HarnessOptions options = MenuHarness::Options();
    // Stored before the boot, so the request counted below comes from applying the settings and
    // not from a button.
    options.Preferences->SetInt("ControlType", 2);
    MenuHarness game(options);
    // At least one and not exactly one, since more than one screen may apply the settings on the
    // way to the menu.
    EXPECT_GE(game.AppServices().TiltRequests, 1);
    EXPECT_EQ(InputMode(game), game::MobileInputMode::Tilt);

    // The answer changes first and the scene is loaded again after it, so the menu applies a
    // stored tilt that is now refused.
    game.AppServices().TiltSensorAvailable = false;
    game.World().LoadScene("MainMenu");
    game.AdvanceFrames(3);
    // The fallback rewrites the stored choice from 2 to 1, so a later start would begin with the
    // wheel.
    EXPECT_EQ(game.Prefs().GetInt("ControlType", -1), 1);
    EXPECT_EQ(InputMode(game), game::MobileInputMode::SteeringWheel);
    EXPECT_EQ(OnlyGlow(game, ControlGlows), "SteeringControlGlow");
    EXPECT_EQ(game.TextOf("SaveNoticeText"), game::SettingsChoices::NoTiltText);
}

// The handlers are called directly because codes such as 3 or -1 lie outside the buttons' table.
// Each call may click but must not store, light or apply anything.
TEST(MenuSettings, CodesOutsideAGroupOnlyClick) {
    MenuHarness game;
    game::MainMenu& menu = game.Menu();
    size_t voices = game.Audio().Played().size();
    menu.OnSetSoundButtonClick(2);
    menu.OnSetControlButtonClick(3);
    menu.OnSetControlSideButtonClick(-1);
    menu.OnSetGraphicsButtonClick(3);
    // Four calls, one click each.
    EXPECT_EQ(game.Audio().Played().size(), voices + 4);
    // The keys must be missing altogether, which also shows that opening the menu does not write
    // its default choices into the preferences.
    for (const char* key : {"GameSound", "ControlType", "ControlSide", "Graphics"})
        EXPECT_FALSE(game.Prefs().HasKey(key)) << key;
    EXPECT_EQ(OnlyGlow(game, GraphicsGlows), "MediumGlow");
    EXPECT_EQ(Quality(game), 1);
}

TEST(MenuSettings, StoredValuesOutsideTheTablesLeaveTheirGroupAsTheSceneHasIt) {
    HarnessOptions options = MenuHarness::Options();
    // One past the highest graphics code, 2. The control and side codes next to it are valid, so
    // the test shows that one bad value does not stop the other groups.
    options.Preferences->SetInt("Graphics", 3);
    options.Preferences->SetInt("ControlType", 2);
    options.Preferences->SetInt("ControlSide", 1);
    MenuHarness game(options);
    EXPECT_EQ(OnlyGlow(game, GraphicsGlows), "MediumGlow") << "the scene's own highlight stays";
    EXPECT_EQ(Quality(game), 1) << "the quality level stays";
    EXPECT_EQ(OnlyGlow(game, ControlGlows), "TiltControlGlow") << "other groups still apply";
    EXPECT_EQ(OnlyGlow(game, SideGlows), "RightControlGlow");
    EXPECT_EQ(InputMode(game), game::MobileInputMode::Tilt);
    EXPECT_EQ(game.Prefs().GetInt("Graphics", -1), 3) << "nothing rewrites the stored value";
}

TEST(MenuSettings, StoredGraphicsHighIsAppliedWhenTheMenuOpens) {
    HarnessOptions options = MenuHarness::Options();
    options.Preferences->SetInt("Graphics", 2);
    MenuHarness game(options);
    EXPECT_EQ(OnlyGlow(game, GraphicsGlows), "HighGlow");
    EXPECT_EQ(Quality(game), 2);
}

// There are two sources for the quality, the level given for this run and the saved one. The run's
// level wins until the player presses a graphics button, and from then on the player's choice
// holds.
TEST(MenuSettings, AQualityGivenForTheRunHoldsOverTheSavedOneUntilThePlayerPicks) {
    for (int given : {0, 2}) {
        SCOPED_TRACE(given);
        HarnessOptions options = MenuHarness::Options();
        // The saved 1 differs from both given levels, 0 and 2, so the level read back tells which
        // source won.
        options.Preferences->SetInt("Graphics", 1);
        options.Quality = given;
        MenuHarness game(options);
        EXPECT_EQ(Quality(game), given) << "the menu applied the saved setting instead";
        EXPECT_EQ(OnlyGlow(game, GraphicsGlows), GraphicsGlows[static_cast<size_t>(given)]);
        EXPECT_EQ(game.Prefs().GetInt("Graphics", -1), 1) << "the run's level is not saved";
        game.PressAndSettle("SettingsButton");
        game.Press("MediumButton");
        EXPECT_EQ(Quality(game), 1);
        // Loading the menu again makes it apply its settings a second time, which is where the
        // run's level could come back over the pick.
        game.World().LoadScene("MainMenu");
        game.AdvanceSeconds(1);
        EXPECT_EQ(Quality(game), 1) << "the player's pick gave way to the run's level again";
    }
}

TEST(MenuSettings, TurningSoundOffSilencesItsOwnClick) {
    MenuHarness game;
    game.PressAndSettle("SettingsButton");
    game.Press("SoundOffButton");
    // The click is still in the list of played voices, so its silence has to be read from the
    // heard volume. The reference is finished with before the next press adds a voice.
    const auto& off = game.Audio().Played().back();
    EXPECT_EQ(off.Clip, "ButtonClick");
    EXPECT_FLOAT_EQ(game.Audio().HeardVolume(off.Id), 0.0f);
    game.Press("SoundOnButton");
    // The other direction: the volume is already up when the button that turns sound on plays its
    // click.
    EXPECT_GT(game.Audio().HeardVolume(game.Audio().Played().back().Id), 0.0f);
}

// Both links come from the manager and pass through the app services, which record what was
// opened. The order of the records follows the order of the presses.
TEST(MenuSettings, LinksOpenThroughTheAllowListAndClickTwice) {
    MenuHarness game;
    game.PressAndSettle("SettingsButton");
    size_t voices = game.Audio().Played().size();
    game.Press("MoreGamesButton");
    game.Press("PrivacyButton");
    const auto& opened = game.AppServices().OpenedUrls();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], game.Manager().MoreGamesLink);
    EXPECT_EQ(opened[1], game.Manager().PrivacyLink);
    // Two presses give four voices, because each of these link buttons clicks twice.
    EXPECT_EQ(game.Audio().Played().size(), voices + 4);

    // A link that is not a web or store address is refused, and the buttons still click.
    game.Manager().MoreGamesLink = "file:///etc/passwd";
    // Created before the press, so that it is already listening when the refusal is logged.
    testsupport::WarningCapture warnings;
    game.Press("MoreGamesButton");
    // The count stays at the two links opened earlier, so the refused one never reached the
    // record.
    EXPECT_EQ(game.AppServices().OpenedUrls().size(), 2u);
    EXPECT_TRUE(warnings.Saw("not opening"));
}

} // namespace
