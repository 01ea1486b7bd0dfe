/*
 * Runs the menu as pages that slide along local X and overlays that scale between zero and one,
 * while two cameras swap between the title page and the garage. Awake resets the time scale, goes
 * straight to the truck page after a level left by the home button, and fills the labels from the
 * game manager, which holds the coins and the selection. The back and yes/no handlers pick their
 * branch by a string from the button. Ad rewards return through a callback that pays coins and
 * shows a notification, and Update refreshes the coin label when the manager flags a change.
 */
#include "frontend/MainMenu.h"

#include "ads/AdsManager.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"

#include "platform/app/AppServices.h"
#include "platform/audio/SoundMix.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/tween/Tween.h"

namespace game {
namespace {
constexpr float OffScreenX = -4000; // where a page that has left waits
constexpr float NotificationGrowSeconds = 0.2f;
constexpr float NotificationShowSeconds = 2; // game time
constexpr float StandFillDelaySeconds = 0.1f;
constexpr int MenuReward = 500;
} // namespace

engine::Ref<MainMenu> MainMenu::Instance;

GameManager& MainMenu::Manager() {
    GameManager* manager = GameManager::Instance();
    ENGINE_ASSERT(manager != nullptr, "the menu needs the game manager of the first scene");
    return *manager;
}

void MainMenu::Click() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}

// --- Creation and the coin label ------------------------------------------------------------------

void MainMenu::Awake() {
    // The notification delay runs on game time, so a scale left at 0 by a paused level would keep
    // notices from ever closing.
    engine::Time::SetScale(1.0f);
    Instance = this;
    AdsManager::Instance().HideBanner_Admob(1);
    if (Manager().IsHomeButtonClicked) ReturnFromLevel();
    if (SoundManager* sound = SoundManager::Instance()) {
        if (sound->BeepSound) sound->BeepSound->Stop();
        // Whichever way the player came back from a level (home, the last level's next, a
        // replay that left), the menu's music is at the menu's volume, not the level's.
        if (sound->BackgroundLoop) sound->BackgroundLoop->Volume = engine::SoundMix::MusicInMenu;
    }
    SetData();
    SetDefaultSettings();
}

// Bundles the reward's name, the member that pays it and a callback that shows the no-ad notice,
// so both ad kinds report back the same way.
RewardRequest MainMenu::Reward(const char* reward, void (MainMenu::*pay)()) {
    return RewardRequest::Of(*this, reward, pay, [this] { ShowNotificationWithScale(*NoAdAvailableMsg); });
}

void MainMenu::ReturnFromLevel() {
    StartSequence(ShowRewardedInterstitialPopup());
    UseCameras(true);
    AdjustPanel(*TruckSelectionPanel, *MainMenuPanel);
    // The flag is used up here; left set, the next menu load would again skip the title page and
    // start the ad countdown.
    Manager().IsHomeButtonClicked = false;
}

void MainMenu::SetData() {
    SelectedTruckIndex = Manager().SelectedTruckIndex;
    ShowCoins();
    Invoke("SetViewContents", StandFillDelaySeconds, [this] { SetViewContents(); });
}

void MainMenu::ShowCoins() {
    TotalCoins->SetText(std::to_string(Manager().Currency));
}

void MainMenu::Update() {
    GameManager& manager = Manager();
    // The label is rewritten only on a flagged change, and clearing the flag afterwards limits
    // that to one refresh per change.
    if (!manager.IsCurrencyUpdated) return;
    ShowCoins();
    manager.IsCurrencyUpdated = false;
}

// --- Pages, overlays, cameras ------------------------------------------------------------------------

void MainMenu::AdjustPanel(engine::GameObject& InObj, engine::GameObject& OutObj) {
    // Only X is animated, so a page keeps its height. One that left earlier waits at -4000 and
    // slides back to 0 while the other page leaves over the same InTime.
    engine::Tween::MoveLocalX(InObj.GetTransform(), 0, InTime).SetEase(EaseInwards);
    engine::Tween::MoveLocalX(OutObj.GetTransform(), OffScreenX, InTime).SetEase(EaseOutwards);
}

void MainMenu::ShowObjectWithScale(engine::GameObject& InObj) {
    // Scaling does not activate the object: an overlay must already be active to be seen, and a
    // hidden one stays active at scale zero.
    engine::Tween::Scale(InObj.GetTransform(), engine::Vector3::One(), InTime).SetEase(EaseInwards);
}

void MainMenu::HideObjectWithScale(engine::GameObject& InObj) {
    engine::Tween::Scale(InObj.GetTransform(), engine::Vector3::Zero(), InTime).SetEase(EaseOutwards);
}

void MainMenu::UseCameras(bool rotating) {
    AnimatedCamera->SetActive(!rotating);
    RotatingCamera->SetActive(rotating);
}

// --- Notifications ----------------------------------------------------------------------------------

void MainMenu::ShowNotificationWithScale(engine::GameObject& msg) {
    NotificationsPanel->SetActive(true);
    // With the two-second delay, a message shown 1.5 s after another stays for only about 0.5 s,
    // because the earlier hide closes both.
    ShowNotificationWithScaleAction(msg);
    // Never cancelled: the first hide due closes every notification shown since.
    Invoke("HideNotifications", NotificationShowSeconds, [this] { HideNotifications(); });
}

void MainMenu::ShowNotificationWithScaleAction(engine::GameObject& msg) {
    engine::Tween::Scale(msg.GetTransform(), engine::Vector3::One(), NotificationGrowSeconds)
        .SetEase(EaseInwards);
}

void MainMenu::HideNotifications() {
    NotificationsPanel->SetActive(false);
    for (ObjectRef* msg : {&NoAdAvailableMsg, &CoinsMsg, &NewTruckUnlockMsg, &NewTailerUnlockMsg}) {
        // The grow tween is killed before the reset; one still running would scale the message up
        // again after it was set to zero.
        engine::Tween::Kill((*msg)->GetTransform());
        (*msg)->GetTransform().LocalScale = engine::Vector3::Zero();
    }
}

// --- Back, exit and links ----------------------------------------------------------------------------

void MainMenu::OnBackButtonClicked(const std::string& BackFrom) {
    if (BackFrom == "TruckSelection") {
        AdjustPanel(*MainMenuPanel, *TruckSelectionPanel);
        UseCameras(false);
    } else if (BackFrom == "TrailerSelection") {
        HideTrailerOnStand();
        ShowTruckOnStand();
        AdjustPanel(*TruckSelectionPanel, *TrailerSelectionPanel);
    } else if (BackFrom == "ModeSelection") {
        // Trucks 1 and 2 carry their own cargo, so going back skips the trailer page; from truck 3
        // on it returns there and puts the trailer on the stand again.
        if (Manager().SelectedTruck->Id < 3) {
            AdjustPanel(*TruckSelectionPanel, *ModeSelectionPanel);
        } else {
            AdjustPanel(*TrailerSelectionPanel, *ModeSelectionPanel);
            ShowTrailerOnStand();
        }
        UseCameras(true);
    } else if (BackFrom == "LevelSelection") {
        SlideOutLevelPage(*ModeSelectionPanel);
    } else if (BackFrom == "Settings") {
        AdsManager::Instance().HideBanner_Admob(1);
        HideObjectWithScale(*SettingsPanel);
    }
    Click();
}

void MainMenu::SlideOutLevelPage(engine::GameObject& InObj) {
    // The mode flag picks which level page leaves, so it must still hold the value it had when
    // that page was opened.
    AdjustPanel(InObj, Manager().IsOffroadMode ? *OffroadLevelsPanel : *HillLevelsPanel);
}

void MainMenu::OnExitButtonClicked() {
    AdjustPanel(*ExitPanel, *MainMenuPanel);
    // Banner 1 accompanies the exit page and the settings overlay; the "No" and settings-back
    // branches hide it, and so does Awake.
    AdsManager::Instance().ShowBanner_Admob(1);
    Click();
}

void MainMenu::OnExitYesNoButtonClicked(const std::string& e) {
    if (e == "No") {
        AdjustPanel(*MainMenuPanel, *ExitPanel);
        AdsManager::Instance().HideBanner_Admob(1);
    } else if (e == "Yes") {
        GetWorld().Service<engine::AppServices>().Quit();
    }
    Click();
}

void MainMenu::OnRateUsButtonClicked() {
    auto& services = GetWorld().Service<engine::AppServices>();
    // The market scheme is handled by the store app on Android, which opens the page of this
    // application's identifier.
    services.OpenUrl("market://details?id=" + services.ApplicationIdentifier());
    Click();
}

void MainMenu::OnGdprClick() {
    Click();
}

void MainMenu::OnPrivacyNoticeButtonClicked() {
    if (GameManager* manager = GameManager::Instance())
        manager->OpenPrivacyPolicy();
    else
        Click();
}

// --- Settings ----------------------------------------------------------------------------------------

void MainMenu::OnSettingsButtonClicked() {
    ShowObjectWithScale(*SettingsPanel);
    AdsManager::Instance().ShowBanner_Admob(1);
    Click();
}

// --- Rewards -----------------------------------------------------------------------------------------

void MainMenu::OnFreeCoinsButtonClicked() {
    ShowObjectWithScale(*FreeCoinsPanel);
    Click();
}

void MainMenu::OnFreeCoinsYesNoButtonClicked(const std::string& FreeCoins) {
    if (FreeCoins == "Yes") {
        // The overlay stays open until the reward arrives.
        AdsManager::Instance().ShowRewardedVideoAd(
            Reward("FreeCoinsRV", &MainMenu::GiveRewardAfterRewardedVideoAd));
    } else if (FreeCoins == "No") {
        HideObjectWithScale(*FreeCoinsPanel);
    }
    Click();
}

void MainMenu::GiveRewardAfterRewardedVideoAd() {
    // Closes the overlay that the "Yes" branch left open while the ad was pending.
    HideObjectWithScale(*FreeCoinsPanel);
    Manager().UpdateCurrencyStatus(MenuReward);
    ShowNotificationWithScale(*CoinsMsg);
}

engine::Sequence MainMenu::ShowRewardedInterstitialPopup() {
    ShowObjectWithScale(*RewardedInterPanel);
    // The count is a member lowered once per wait: starting from 3, the label shows 3, 2, 1, and
    // the ad decision follows the third wait.
    while (RewardedInterTime > 0) {
        RewardedInterTimerText->SetText("VIDEO STARTS IN" + std::to_string(RewardedInterTime));
        --RewardedInterTime;
        co_await engine::WaitForSeconds(1);
    }
    // Read only after the countdown, so a skip at any moment before its end still prevents the
    // request.
    if (ShowRewardedInterstitialAd)
        AdsManager::Instance().ShowRewardedInterstitialAd(
            Reward("FreeCoinsRI", &MainMenu::GiveRewardAfterRewardedInterAd));
    // After a skip the overlay is already hidden, and this second hide just leaves it at zero.
    HideObjectWithScale(*RewardedInterPanel);
}

void MainMenu::OnSkipRewardedInterButtonClicked() {
    // The countdown runs on to its end and then requests nothing.
    ShowRewardedInterstitialAd = false;
    HideObjectWithScale(*RewardedInterPanel);
}

void MainMenu::GiveRewardAfterRewardedInterAd() {
    Manager().UpdateCurrencyStatus(MenuReward);
    // No overlay is closed here, since the countdown sequence hides its own right after requesting
    // the ad.
    ShowNotificationWithScale(*CoinsMsg);
}

} // namespace game
