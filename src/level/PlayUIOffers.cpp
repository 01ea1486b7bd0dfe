// PlayUI: the offers of rewarded ads in the level — the time-up offer, extra time, skipping a
// level and the reward multiplier after completion — and the no-ad message.

#include "level/PlayUI.h"

#include "ads/AdsManager.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

void Activate(const engine::Ref<engine::GameObject>& object, bool active = true) {
    if (object) object->SetActive(active);
}

} // namespace

// The time-up offer: a five-second notice on real time, then the rewarded interstitial unless
// the player declined. When that ad neither pays nor is declined (no ad, or closed early), the
// player gets the times-up panel, as after a decline, rather than a frozen level with no way on.
engine::Sequence PlayUI::ShowRewardedInterstitialPopup() {
    Activate(ExtraSecondsPopup);
    RewardedInterTime = 5;
    ShowRewardedInterstitialAd = true;
    while (RewardedInterTime > 0) {
        if (RewardedInterTimerText)
            RewardedInterTimerText->SetText("Video Starts in 0" + std::to_string(RewardedInterTime));
        --RewardedInterTime;
        co_await engine::WaitForSecondsRealtime(1);
    }
    if (ShowRewardedInterstitialAd) {
        AdsManager& ads = AdsManager::Instance();
        const int rewardsBefore = ExtraTimeRewards;
        std::shared_ptr<engine::RewardedInterstitialAd> offered = ads.rewardedInterstitialAd_Admob;
        ads.ShowRewardedInterstitialAd(Reward("ExtraTime", &PlayUI::GiveExtraTimeReward));
        Activate(ExtraSecondsPopup, false);
        // The manager replaces the ad it held once that ad closed, failed or was missing.
        auto settled = [&ads, &offered, this, rewardsBefore] {
            return ExtraTimeRewards != rewardsBefore || ads.rewardedInterstitialAd_Admob != offered ||
                   !offered;
        };
        co_await engine::WaitUntil(std::move(settled));
        if (ExtraTimeRewards == rewardsBefore) {
            GameManager* manager = GameManager::Instance();
            if (manager && !manager->IsGameEnded) {
                manager->IsGameEnded = true;
                StartSequence(ShowAdOnTimeUp());
            }
        }
    }
    Activate(ExtraSecondsPopup, false);
}

void PlayUI::OnSkipRewardedInterClick() {
    ShowRewardedInterstitialAd = false;
    Activate(ExtraSecondsPopup, false);
    if (GameManager* manager = GameManager::Instance()) manager->IsGameEnded = true;
    StartSequence(ShowAdOnTimeUp());
}

void PlayUI::OnGetExtraTimeButtonClick() {
    Activate(ExtraTimePanel);
    PlayClick();
}

void PlayUI::OnExtraTimeYesOnNoButtonClick(const std::string& ExtraTime) {
    if (ExtraTime == "Yes") {
        AdsManager::Instance().ShowRewardedVideoAd(Reward("ExtraTime", &PlayUI::GiveExtraTimeReward));
    } else if (ExtraTime == "No") {
        Activate(ExtraTimePanel, false);
    }
    PlayClick();
}

void PlayUI::GiveExtraTimeReward() {
    ++ExtraTimeRewards;
    AdsManager::Instance().HideBanner_Admob(1);
    LevelTime = 30;
    Activate(ExtraTimePanel, false);
    Activate(TimesUpPanel, false);
    Activate(ExtraSecondsPopup, false);
    SetTruckSound(true);
    if (GameManager* manager = GameManager::Instance()) manager->IsGameEnded = false;
    engine::Time::SetScale(1);
    StartCountdown();
}

void PlayUI::OnSkipLevelButtonClick() {
    Activate(SkipLevelPanel);
    PlayClick();
}

void PlayUI::OnSkipLevelYesOnNoButtonClick(const std::string& Skip) {
    if (Skip == "Yes") {
        AdsManager::Instance().ShowRewardedVideoAd(Reward("SkipLevel", &PlayUI::GiveRewardOfSkipLevel));
    } else if (Skip == "No") {
        Activate(SkipLevelPanel, false);
    }
    PlayClick();
}

void PlayUI::GiveRewardOfSkipLevel() {
    GameManager* manager = GameManager::Instance();
    SaveGameStatus(manager && manager->IsOffroadMode);
    LoadScene(IsAllLevelsCompleted ? SceneNames::MainMenu : SceneNames::GamePlay);
}

void PlayUI::ShowNoAdAvailableMsg() {
    StartSequence(NoAdAvailableMsg());
}

engine::Sequence PlayUI::NoAdAvailableMsg() {
    Activate(NoAdOnDrivingCanvas);
    Activate(NoAdOnCompleteCanvas);
    co_await engine::WaitForSecondsRealtime(3);
    Activate(NoAdOnDrivingCanvas, false);
    Activate(NoAdOnCompleteCanvas, false);
}

// --- The reward multiplier ------------------------------------------------------------------

void PlayUI::ShowRewardPanel() {
    Activate(DoubleRewardPanel);
    MultiplierAnimations.push_back(StartSequence(RewardMultiplierTextZoomInOut()));
}

// Ten one-second pulses of the multiplier label, each with a new multiplier from 2 to 5, in real
// time (the complete screen runs with the clock stopped).
engine::Sequence PlayUI::RewardMultiplierTextZoomInOut() {
    for (int cycle = 0; cycle < 10; ++cycle) {
        if (IsRewardButtonClicked) co_return;
        RewardMultiplier = GetWorld().Rng.Range(2, 6);
        if (WatchAdText) {
            if (auto* label = WatchAdText->GetComponentInChildren<engine::Text>(true))
                label->SetText(std::to_string(RewardMultiplier) + "X");
            engine::Tween::Scale(WatchAdText->GetTransform(), 1.0f, 1.0f).SetUpdate(true);
        }
        co_await engine::WaitForSecondsRealtime(0.5f);
        if (WatchAdText) engine::Tween::Scale(WatchAdText->GetTransform(), 1.5f, 1.5f).SetUpdate(true);
        co_await engine::WaitForSecondsRealtime(0.5f);
    }
}

void PlayUI::StopMultiplierAnimation() {
    for (const engine::SequenceHandle& handle : MultiplierAnimations)
        StopSequence(handle);
    MultiplierAnimations.clear();
    if (WatchAdText) engine::Tween::Kill(WatchAdText->GetTransform());
}

void PlayUI::OnGetRewardClick() {
    if (!IsRewardGiven) {
        AdsManager::Instance().ShowRewardedVideoAd(
            Reward("CoinsMultiplierReward", &PlayUI::GiveRewardOfCoinsMultiplier));
    }
    IsRewardButtonClicked = true;
    StopMultiplierAnimation();
    PlayClick();
}

void PlayUI::GiveRewardOfCoinsMultiplier() {
    if (IsRewardGiven) return; // one reward per level, whichever way it was taken
    if (GameManager* manager = GameManager::Instance())
        manager->UpdateCurrencyStatus(RewardMultiplier * LevelReward);
    if (LevelRewardText) LevelRewardText->SetText(std::to_string(LevelReward * RewardMultiplier));
    IsRewardGiven = true;
    Activate(LevelCompletePanel);
    Activate(Coins);
    Activate(DoubleRewardPanel, false);
}

// Closing the offer pays the plain reward once; closing it again (it reopens from the feedback
// panel's close) pays nothing more.
void PlayUI::OnCloseDoubleRewardPanel() {
    StopMultiplierAnimation();
    Activate(LevelCompletePanel);
    Activate(DoubleRewardPanel, false);
    if (!IsRewardGiven) {
        if (GameManager* manager = GameManager::Instance()) manager->UpdateCurrencyStatus(LevelReward);
    }
    IsRewardGiven = true;
    PlayClick();
}

} // namespace game
