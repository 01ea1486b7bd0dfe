// MainMenu: the way from the main page's play button through the garage, the mode and level
// pages and the loading page into the level scene.

#include "frontend/MainMenu.h"

#include "ads/AdsManager.h"
#include "ads/CPInterstitialAd.h"
#include "core/GameManager.h"
#include "core/GameUtils.h"

#include "platform/engine/World.h"
#include "platform/prefs/PreferenceStore.h"

namespace game {
namespace {
constexpr int LoadingCountdownSeconds = 5;

// Makes the button of every unlocked level interactable; locked ones are left as they are.
void OpenUnlocked(std::vector<engine::Ref<engine::Button>>& buttons, const LevelItemList& levels) {
    for (size_t i = 0; i < buttons.size() && i < levels.size(); ++i)
        if (!levels[i]->IsLocked) buttons[i]->SetInteractable(true);
}

// Shows the tick of every passed level (finished or skipped), hides the others'.
void MarkPassed(std::vector<MainMenu::ObjectRef>& ticks, const LevelItemList& levels,
                const engine::PreferenceStore& prefs) {
    for (size_t i = 0; i < ticks.size() && i < levels.size(); ++i)
        if (ticks[i]) ticks[i]->SetActive(prefs.GetInt(GameUtils::PassedKey(levels[i]->Name), 0) == 1);
}

// The words under the loading page's count: the button's "PLAY 04" is a count of seconds.
std::string CountdownWords(int seconds) {
    if (seconds <= 0) return "Ready: press PLAY";
    return "The level opens in " + std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// The index of the level just before the first locked one, among the first `shown` levels.
int FurthestUnlocked(size_t shown, const LevelItemList& levels) {
    size_t i = 0;
    while (i < shown && i < levels.size() && !levels[i]->IsLocked)
        ++i;
    return static_cast<int>(i) - 1;
}

// Turns the glow at index on; with only, every other one off.
void Glow(std::vector<MainMenu::ObjectRef>& glows, int index, bool only) {
    for (int i = 0; i < static_cast<int>(glows.size()); ++i)
        if (i == index)
            glows[i]->SetActive(true);
        else if (only)
            glows[i]->SetActive(false);
}
} // namespace

// --- Main page and garage play buttons ---------------------------------------------------------

void MainMenu::OnPlayButtonClicked() {
    StartSequence(ShowAdOnPlayClick());
    Click();
    // The garage camera comes at once; the page slides after the ad.
    UseCameras(true);
}

engine::Sequence MainMenu::ShowAdOnPlayClick() {
    AdsManager& ads = AdsManager::Instance();
    ads.ShowInterstitial();
    auto adClosed = [&ads] { return ads.MoveOnAfterAd(); };
    co_await engine::WaitUntil(std::move(adClosed));
    AdjustPanel(*TruckSelectionPanel, *MainMenuPanel);
}

void MainMenu::OnTruckSelectionPlayButtonClicked() {
    if (Manager().SelectedTruck->Id < 3) {
        UseCameras(false);
        AdjustPanel(*ModeSelectionPanel, *TruckSelectionPanel);
    } else {
        AdjustPanel(*TrailerSelectionPanel, *TruckSelectionPanel);
        HideTruckOnStand();
        ShowTrailerOnStand();
    }
    Click();
}

void MainMenu::OnTrailerSelectionPlayButtonClicked() {
    AdjustPanel(*ModeSelectionPanel, *TrailerSelectionPanel);
    Click();
    UseCameras(false);
}

// --- Mode and level pages ----------------------------------------------------------------------

void MainMenu::OnHillOrOffroadModeButtonClicked(int Mode) {
    ShowCrossPromotionInterstitial();
    if (Mode == 2) {
        AdjustPanel(*OffroadLevelsPanel, *ModeSelectionPanel);
        Manager().IsOffroadMode = true;
    } else if (Mode == 1) {
        AdjustPanel(*HillLevelsPanel, *ModeSelectionPanel);
        Manager().IsOffroadMode = false;
    }
    CheckLevelsStatus();
    GetMaxHillLevelUnlockedIndex();
    GetMaxOffroadLevelUnlockedIndex();
    Click();
}

void MainMenu::ShowCrossPromotionInterstitial() {
    // The ad lies over the screen while the menu goes on to the level page at once.
    if (CpInterAd && CpInterAd->CanShowAd()) CpInterAd->ShowAd();
}

void MainMenu::CheckLevelsStatus() {
    OpenUnlocked(HillLevels, Manager().HillLevelsDataList);
    OpenUnlocked(OffroadLevels, Manager().OffroadLevelsDataList);
    const auto& prefs = GetWorld().Service<engine::PreferenceStore>();
    MarkPassed(HillLevelPassed, Manager().HillLevelsDataList, prefs);
    MarkPassed(OffroadLevelPassed, Manager().OffroadLevelsDataList, prefs);
}

void MainMenu::GetMaxHillLevelUnlockedIndex() {
    GameManager& manager = Manager();
    MaxHillLevelUnlockedIndex = FurthestUnlocked(HillLevels.size(), manager.HillLevelsDataList);
    if (MaxHillLevelUnlockedIndex < 0) return; // level 1 is always open; nothing to mark otherwise
    Glow(HillLevelButtonGlow, MaxHillLevelUnlockedIndex, false);
    manager.SelectedHillLevel = manager.HillLevelsDataList.at(MaxHillLevelUnlockedIndex).get();
}

void MainMenu::GetMaxOffroadLevelUnlockedIndex() {
    GameManager& manager = Manager();
    MaxOffroadLevelUnlockedIndex = FurthestUnlocked(OffroadLevels.size(), manager.OffroadLevelsDataList);
    if (MaxOffroadLevelUnlockedIndex < 0) return;
    Glow(OffroadLevelButtonGlow, MaxOffroadLevelUnlockedIndex, false);
    manager.SelectedOffroadLevel = manager.OffroadLevelsDataList.at(MaxOffroadLevelUnlockedIndex).get();
}

void MainMenu::OnHillLevelButtonClicked(int level) {
    GameManager& manager = Manager();
    manager.SelectedHillLevel = manager.HillLevelsDataList.at(level - 1).get();
    Glow(HillLevelButtonGlow, level - 1, true);
    Click();
    StartSequence(Loading());
}

void MainMenu::OnOffroadLevelButtonClicked(int level) {
    GameManager& manager = Manager();
    manager.SelectedOffroadLevel = manager.OffroadLevelsDataList.at(level - 1).get();
    Glow(OffroadLevelButtonGlow, level - 1, true);
    Click();
    StartSequence(Loading());
}

// --- Loading page ----------------------------------------------------------------------------------

engine::Sequence MainMenu::Loading() {
    SlideOutLevelPage(*LoadingPanel);
    AdsManager::Instance().ShowBanner_Admob(1);
    PlayButtonOnLoading->SetInteractable(false);
    PlayButtonInteractTime = LoadingCountdownSeconds;
    while (PlayButtonInteractTime > 0) {
        TimerOnPlayButton->SetText("PLAY 0" + std::to_string(PlayButtonInteractTime));
        if (LoadingCountdownText) LoadingCountdownText->SetText(CountdownWords(PlayButtonInteractTime));
        --PlayButtonInteractTime;
        co_await engine::WaitForSeconds(1);
    }
    TimerOnPlayButton->SetText("PLAY");
    if (LoadingCountdownText) LoadingCountdownText->SetText(CountdownWords(0));
    PlayButtonOnLoading->SetInteractable(true);
}

void MainMenu::OnLoadingPlayButtonClick() {
    // Hidden at once, so the level scene is asked for only once.
    PlayButtonOnLoading->GetGameObject().SetActive(false);
    LoadingText->SetActive(true);
    if (LoadingCountdownText) LoadingCountdownText->SetText("");
    StartSequence(LoadNextScene());
    Click();
}

engine::Sequence MainMenu::LoadNextScene() {
    AdsManager& ads = AdsManager::Instance();
    ads.ShowInterstitial();
    auto adClosed = [&ads] { return ads.MoveOnAfterAd(); };
    co_await engine::WaitUntil(std::move(adClosed));
    ads.HideBanner_Admob(1);
    co_await engine::WaitForSeconds(1);
    GetWorld().LoadScene("GamePlay");
}

} // namespace game
