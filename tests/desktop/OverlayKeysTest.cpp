// Keyboard and pad players close every overlay the game shows, the stand-in network's full-screen
// ads among them, with the keys a desktop player tries: Escape or the pad's B at once, or the
// focus and Enter or A.

#include "MenuHarness.h"

#include "app/DesktopFocusFeed.h"
#include "level/PlayUI.h"

#include "platform/ads/ScriptedAdNetwork.h"
#include "platform/ui/UiSystem.h"

#include <functional>
#include <string>

using engine::sdl::DesktopEvent;
using engine::sdl::DesktopKey;
using engine::sdl::GamepadButton;
using testsupport::MenuHarness;

namespace {

DesktopEvent Key(DesktopKey key) {
    DesktopEvent e;
    e.Type = DesktopEvent::Kind::KeyDown;
    e.Key = key;
    return e;
}
DesktopEvent Pad(GamepadButton button) {
    DesktopEvent e;
    e.Type = DesktopEvent::Kind::GamepadButtonDown;
    e.Button = button;
    return e;
}

// The keys that close what is on top, each at once.
const std::pair<const char*, DesktopEvent> Closers[] = {{"Escape", Key(DesktopKey::Escape)},
                                                        {"pad B", Pad(GamepadButton::B)}};

struct OverlayKeys : ::testing::Test {
    app::DesktopFocusFeed Feed;

    bool Send(MenuHarness& game, const DesktopEvent& event) {
        bool took = Feed.Handle(event, game.Ui());
        game.AdvanceSeconds(game.Menu().InTime + 0.1f);
        return took;
    }
};

TEST_F(OverlayKeys, EscapeOrPadBClosesEveryMenuOverlay) {
    struct Case {
        const char* Overlay;
        std::function<void(MenuHarness&)> Open;
    };
    const Case cases[] = {
        {"FreeCoinsPanel", [](MenuHarness& g) { g.PressAndSettle("FreeCoinsButton"); }},
        {"SettingsPanel", [](MenuHarness& g) { g.PressAndSettle("SettingsButton"); }},
        {"TruckBuyOptionsPanel",
         [](MenuHarness& g) {
             g.OpenGarage();
             g.PressAndSettle("TruckRightArrow");
             g.PressAndSettle("BuyButtonOnTruckSelection");
         }},
        {"TrailerBuyOptionsPanel",
         [](MenuHarness& g) {
             g.Manager().SelectedTrailer = g.Manager().TrailersDataList[1].get();
             g.Menu().SelectedTrailerIndex = 1;
             g.Menu().OnTrailerSelectionBuyButtonClicked();
             g.Settle();
         }},
    };
    for (const Case& c : cases)
        for (const auto& [keyName, key] : Closers) {
            SCOPED_TRACE(std::string(c.Overlay) + " by " + keyName);
            MenuHarness game;
            c.Open(game);
            ASSERT_TRUE(game.IsOpen(c.Overlay));
            EXPECT_TRUE(Send(game, key));
            EXPECT_TRUE(game.IsShut(c.Overlay));
            // A page has no such close: the key does nothing more.
            std::string page = game.PageOnScreen();
            EXPECT_FALSE(Send(game, key));
            EXPECT_EQ(game.PageOnScreen(), page);
        }
}

TEST_F(OverlayKeys, TheNetworksFullScreenAdClosesFromTheKeysAndThePad) {
    const std::pair<const char*, std::vector<DesktopEvent>> ways[] = {
        {"Escape", {Key(DesktopKey::Escape)}},
        {"pad B", {Pad(GamepadButton::B)}},
        {"Enter on the focus", {Key(DesktopKey::Enter), Key(DesktopKey::Enter)}},
        {"arrow then Space", {Key(DesktopKey::Down), Key(DesktopKey::Space)}},
        {"pad A on the focus", {Pad(GamepadButton::A), Pad(GamepadButton::A)}},
    };
    for (const auto& [wayName, events] : ways) {
        SCOPED_TRACE(wayName);
        MenuHarness game;
        game.AdNetwork().Settings.ShowSeconds = -1; // the ad stays until its close is pressed
        game.PressAndSettle("FreeCoinsButton");
        game.Press("FreeCoinsYesButton");
        game.AdvanceFrames(2);
        ASSERT_TRUE(game.AdNetwork().Showing().has_value());
        for (const DesktopEvent& event : events) {
            Feed.Handle(event, game.Ui());
            game.AdvanceFrames(2);
        }
        EXPECT_FALSE(game.AdNetwork().Showing().has_value());
        // Its reward was earned at once (no reward delay here): the coins came.
        EXPECT_EQ(game.Manager().Currency, 600);
    }
}

} // namespace
