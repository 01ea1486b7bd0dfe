/*
 * Plays the game with random input from a seed and checks after every action that coins and
 * vehicle unlocks still make sense. Run calls Act, which picks one kind of input; each kind ends
 * in Check, which compares the game with the snapshot of the previous Check and then replaces it.
 * At intervals, and after the last action, FindWayHome must reach the menu's main page by taps
 * alone. Broken rules become findings in the report rather than test failures, so the caller has
 * to look at them.
 */
#include "Monkey.h"

#include "ads/AdsManager.h"
#include "core/GameManager.h"
#include "frontend/MainMenu.h"

#include "platform/ads/ScriptedAdNetwork.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <cstdlib>

namespace testsupport {
namespace {

// Pages count as shown by position: a local x within 0.5 of 0 is on screen. Overlays below are
// judged by scale instead, above 0.01 being open, so a panel put in the wrong list would be
// misread.
const char* const MenuPages[] = {
    "MainMenuPanel",   "TruckSelectionPanel", "TrailerSelectionPanel", "ModeSelectionPanel",
    "HillLevelsPanel", "OffroadLevelsPanel",  "LoadingPanel",          "ExitPanel"};
const char* const MenuOverlays[] = {"TruckBuyOptionsPanel", "TrailerBuyOptionsPanel", "FreeCoinsPanel",
                                    "SettingsPanel", "RewardedInterPanel"};

// The buttons a player presses to get home from anywhere, nearest the menu's main page first.
const char* const WayHomeButtons[] = {"TruckBuyOptionsCloseButton",
                                      "TrailerBuyOptionsCloseButton",
                                      "FreeCoinsNoButton",
                                      "SettingsBackButton",
                                      "SkipRewardedInterButton",
                                      "ExitNoButton",
                                      "HillLevelsBackButton",
                                      "OffroadLevelsBackButton",
                                      "ModeBackButton",
                                      "TrailerBackButton",
                                      "TruckBackButton",
                                      "ExtraTimePanelNoButton",
                                      "SkipLevelPanelNoButton",
                                      "BackFromSettingsButton",
                                      "CloseDoubleRewardButton",
                                      "CloseFeedbackButton",
                                      "NoThanksButton",
                                      "PauseHomeButton",
                                      "TimesUpHomeButton",
                                      "LevelFailHomeButton",
                                      "CompleteHomeButton",
                                      "PauseButton",
                                      "StartEngineButton",
                                      "SkipButton",
                                      "CargoSelectionPanel1Cargo0",
                                      "CargoSelectionPanel1Cargo1",
                                      "CargoSelectionPanel2Cargo0",
                                      "CargoSelectionPanel2Cargo1",
                                      "CargoSelectionPanel3Cargo0",
                                      "CargoSelectionPanel3Cargo1",
                                      "PlayButtonOnLoading",
                                      "HillLevel1",
                                      "OffroadLevel1",
                                      "PrivacyAcceptButton"};
constexpr int WayHomePressesEach = 3; // a button that did not lead home after this many is passed by

engine::Rect RectOf(const engine::Button& button) {
    const auto* rect = button.GetGameObject().GetComponent<engine::RectTransform>();
    return rect ? rect->GetWorldRect() : engine::Rect{};
}

// Active, interactable, on screen and not covered: a finger on its centre presses it.
bool Tappable(const engine::UiSystem& ui, const engine::Button& button) {
    if (!button.IsActiveAndEnabled() || !button.IsInteractable()) return false;
    engine::Rect rect = RectOf(button);
    engine::Vector2 c = rect.Center();
    // The centre is tested because that is the point the callers tap; a button half off screen
    // still passes if its centre is inside.
    if (rect.IsEmpty() || c.x < 0 || c.y < 0 || c.x > ui.ScreenSize().x || c.y > ui.ScreenSize().y)
        return false;
    const engine::Graphic* hit = ui.Raycast(c);
    // The graphic found at the centre must belong to the button's own hierarchy. If a panel lies
    // over it, the ray finds the panel's graphic and the button is left out.
    return hit && hit->GetGameObject().GetTransform().IsChildOf(button.GetTransform());
}

} // namespace

Monkey::Monkey(std::uint32_t seed, bool adsRemoved) : Rng(seed) {
    Report.Seed = seed;
    HarnessOptions options;
    options.Seed = seed;
    // This has to happen before the harness is made, since its constructor already starts the
    // game. The store is shared, so the copy of the options passed on sees the value.
    if (adsRemoved) options.Preferences->SetString("IsAdRemoved", "Yes");
    Game = std::make_unique<GameHarness>(options);
    // The first Check needs a starting point. If the vehicle lists don't exist yet this map is
    // empty, and vehicles that appear later count as first seen, not as unlocked.
    LastUnlocks = Unlocks();
    LastCoins = Coins();
}

MonkeyReport Monkey::Run(int actions) {
    for (int i = 0; i < actions; ++i) {
        Act();
        ++Report.Actions;
        // The last action is included even off the interval: with an interval of 50, 120 actions
        // give ways home after 50, 100 and 120.
        if ((i + 1) % WayHomeEvery == 0 || i + 1 == actions) {
            if (FindWayHome())
                ++Report.WaysHome;
            else
                Note("no way back to the menu's main page after action " + std::to_string(i + 1) + " (" +
                     Where() + ")");
            // One check covers all the taps made on the way, so their changes aren't blamed on the
            // next action.
            Check("the way home");
        }
    }
    return Report;
}

void Monkey::Act() {
    // Out of 100 rolls, 60 tap a button, 15 tap a random point, 7 press a button directly and 18
    // wait. With MONKEY_TAPS_ONLY set those 7 become waits, making 25.
    std::uint32_t roll = Below(100);
    if (roll < 60)
        TapAButton();
    else if (roll < 75)
        TapAnywhere();
    else if (roll < 82 && !std::getenv("MONKEY_TAPS_ONLY"))
        PressOffScreen();
    else
        Wait();
    // These frames run after the action's Check, so what happens in them is seen by the next Check
    // and reported under that action's name.
    Game->AdvanceFrames(1 + static_cast<int>(Below(20)));
}

void Monkey::TapAButton() {
    std::vector<engine::Button*> buttons;
    for (engine::Button* button : Game->World().FindObjectsOfType<engine::Button>())
        if (Tappable(Game->Ui(), *button)) buttons.push_back(button);
    // Wait makes its own Check, so an action without a button to tap is checked all the same.
    if (buttons.empty()) return Wait();
    engine::Button& button = *buttons[Below(static_cast<std::uint32_t>(buttons.size()))];
    engine::Vector2 c = RectOf(button).Center();
    // Copied before the tap, so that the message doesn't depend on the button still existing
    // afterwards.
    std::string name = button.GetGameObject().Name;
    Game->Tap(c.x, c.y);
    Check("a tap on " + name);
}

void Monkey::TapAnywhere() {
    engine::Vector2 size = Game->Ui().ScreenSize();
    // The floor of 1 keeps the bound from being 0 when the screen has no size.
    float x = static_cast<float>(Below(static_cast<std::uint32_t>(std::max(size.x, 1.0f))));
    float y = static_cast<float>(Below(static_cast<std::uint32_t>(std::max(size.y, 1.0f))));
    Game->Tap(x, y);
    Check("a tap at " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
}

void Monkey::PressOffScreen() {
    std::vector<engine::Button*> buttons;
    for (engine::Button* button : Game->World().FindObjectsOfType<engine::Button>())
        if (button->IsActiveAndEnabled() && button->IsInteractable()) buttons.push_back(button);
    if (buttons.empty()) return Wait();
    engine::Button& button = *buttons[Below(static_cast<std::uint32_t>(buttons.size()))];
    std::string name = button.GetGameObject().Name;
    button.Click();
    Check("a press by name of " + name);
}

void Monkey::Wait() {
    // Gives 0.1 to 3.0 seconds in steps of a tenth.
    float seconds = 0.1f + static_cast<float>(Below(30)) / 10.0f;
    Game->AdvanceSeconds(seconds);
    Check("a wait");
}

// Everything is compared with the last snapshot, so all changes since the previous Check are
// judged together. The snapshot may be replaced only at the end, after the last comparison.
void Monkey::Check(const std::string& action) {
    const std::string scene = Game->World().ActiveSceneName();
    // Counts entries into the scene: further checks inside the same level add nothing.
    if (scene == "GamePlay" && LastScene != "GamePlay") ++Report.Levels;
    LastScene = scene;
    int coins = Coins();
    if (coins < 0) Note("the coins went below 0 (" + std::to_string(coins) + ") after " + action);
    std::map<std::string, bool> unlocks = Unlocks();
    int rewarded = RewardedOpened();
    int price = 0, unlocked = 0;
    if (game::GameManager* manager = game::GameManager::Instance())
        for (const game::VehicleItemList* list : {&manager->TrucksDataList, &manager->TrailersDataList})
            for (const auto& item : *list)
                // A vehicle first seen (the catalogue just built) has nothing to compare with.
                if (auto last = LastUnlocks.find(item->Name);
                    last != LastUnlocks.end() && unlocks[item->Name] && !last->second)
                    price += item->Price, ++unlocked;
    for (const auto& [name, open] : LastUnlocks)
        if (open && !unlocks[name]) Note(name + " was locked again after " + action);
    // A video asked for an unlock pays one unlock, when its reward arrives (a frame or more later).
    if (rewarded > LastRewarded) {
        // The purpose is read when the video is first counted, and the credit is kept in
        // VideoUnlocks, because the unlock may show only in a later Check.
        const std::string& reward = game::AdsManager::Instance().RewardedAdFor;
        if (reward == "TruckUnlock" || reward == "TrailerUnlock") VideoUnlocks += rewarded - LastRewarded;
    }
    bool paidByVideo = unlocked > 0 && VideoUnlocks > 0;
    // No more credits are used than vehicles opened: 2 credits and 1 unlock leave 1 for later.
    if (paidByVideo) VideoUnlocks -= std::min(VideoUnlocks, unlocked);
    // From 1000 coins down to 700 is 300 paid; for a vehicle priced 500 that is a finding.
    if (unlocked > 0 && !paidByVideo && LastCoins - coins < price)
        Note("a vehicle was unlocked without its price (" + std::to_string(LastCoins - coins) + " of " +
             std::to_string(price) + " coins paid) after " + action);
    Report.Purchases += unlocked;
    engine::ScriptedAdNetwork& ads = Game->AdNetwork();
    // OpenedCount is a running total, so the report's value is replaced, not added to. Banners
    // below grows by one for each check that sees a banner, however many are up.
    Report.AdsShown = ads.OpenedCount(engine::AdKind::Interstitial) +
                      ads.OpenedCount(engine::AdKind::Rewarded) +
                      ads.OpenedCount(engine::AdKind::RewardedInterstitial);
    if (!ads.BannersOnScreen().empty()) ++Report.Banners;
    LastUnlocks = std::move(unlocks);
    LastCoins = coins;
    LastRewarded = rewarded;
}

// Describes the screen for the finding about a failed way home, using the same thresholds as
// AtTheMainPage, so the text shows which condition kept it from being reached.
std::string Monkey::Where() const {
    std::string where = "scene " + Game->World().ActiveSceneName();
    for (const char* page : MenuPages)
        if (engine::GameObject* object = Game->FindAny(page);
            object && std::abs(object->GetTransform().LocalPosition.x) < 0.5f)
            where += ", page " + std::string(page);
    for (const char* overlay : MenuOverlays)
        if (engine::GameObject* object = Game->FindAny(overlay);
            object && object->GetTransform().LocalScale.x > 0.01f)
            where += ", overlay " + std::string(overlay);
    for (engine::Button* button : Game->World().FindObjectsOfType<engine::Button>())
        if (Tappable(Game->Ui(), *button)) where += ", tappable " + button->GetGameObject().Name;
    return where;
}

bool Monkey::AtTheMainPage() const {
    if (Game->World().ActiveSceneName() != "MainMenu" || !game::MainMenu::Instance) return false;
    for (const char* page : MenuPages) {
        engine::GameObject* object = Game->FindAny(page);
        bool onScreen = object && std::abs(object->GetTransform().LocalPosition.x) < 0.5f;
        // The main page must be on screen and the other pages must not. A missing page counts as
        // off screen, which is fine for the others but makes a missing MainMenuPanel fail.
        if (onScreen != (std::string(page) == "MainMenuPanel")) return false;
    }
    for (const char* overlay : MenuOverlays) {
        engine::GameObject* object = Game->FindAny(overlay);
        if (object && object->GetTransform().LocalScale.x > 0.01f) return false;
    }
    return true;
}

// Taps the first way-home button a player could tap (passing by one tapped a few times already
// to no avail), lets it settle, and again, for at most two minutes of play.
bool Monkey::FindWayHome() {
    // The counts last for one call only, so a button passed by this time gets its full number of
    // tries on the next way home.
    std::map<std::string, int> pressed;
    for (int step = 0; step < 100; ++step) {
        // Waiting comes before looking, so that panels still moving from the last tap have time to
        // settle. 100 steps of 1.2 seconds make the two minutes.
        Game->AdvanceSeconds(1.2f);
        if (AtTheMainPage()) return true;
        for (const char* name : WayHomeButtons) {
            engine::GameObject* object = Game->Find(name);
            auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
            if (button && Tappable(Game->Ui(), *button) && pressed[name] < WayHomePressesEach) {
                ++pressed[name];
                engine::Vector2 c = RectOf(*button).Center();
                Game->Tap(c.x, c.y);
                // One tap a step: the next step starts again from the top of the list, since the
                // tap may have uncovered a button that comes earlier.
                break;
            }
        }
    }
    // The last step may have ended with a tap, so the page is looked at once more.
    return AtTheMainPage();
}

int Monkey::Coins() const {
    game::GameManager* manager = game::GameManager::Instance();
    int stored = Game->Prefs().GetInt("Currency", 0);
    // Taking the smaller value lets a fault in either place show: with 500 in memory and -10
    // stored the result is -10, which Check reports.
    return manager ? std::min(manager->Currency, stored) : stored;
}

std::map<std::string, bool> Monkey::Unlocks() const {
    std::map<std::string, bool> unlocks;
    if (game::GameManager* manager = game::GameManager::Instance())
        for (const game::VehicleItemList* list : {&manager->TrucksDataList, &manager->TrailersDataList})
            for (const auto& item : *list)
                unlocks[item->Name] = !item->IsLocked;
    return unlocks;
}

// Counts videos opened, not rewards paid; both kinds can carry a reward.
int Monkey::RewardedOpened() const {
    engine::ScriptedAdNetwork& ads = Game->AdNetwork();
    return ads.OpenedCount(engine::AdKind::Rewarded) + ads.OpenedCount(engine::AdKind::RewardedInterstitial);
}

void Monkey::Note(const std::string& finding) {
    // The first 20 findings are kept and later ones dropped, as one broken state could otherwise
    // repeat after every action.
    if (Report.Findings.size() < 20) Report.Findings.push_back(finding);
}

} // namespace testsupport
