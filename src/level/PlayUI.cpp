/*
 * Runs a level from its first frame to the scene change that leaves it: clock, pause, failure,
 * completion and saved progress. Awake prepares the screen, and StartCountdown later sets the
 * clock going. LevelFail and ShowLevelComplete both claim the game manager's IsGameEnded, so
 * whichever comes first shuts out the other. Pause and these outcomes set the time scale to 0 and
 * start a sequence that shows an ad, waits for it and then opens the panel. Completion also moves
 * the selected level on, which is how the next scene load gets a different level.
 */
#include "level/PlayUI.h"

#include "level/GamePlay.h"
#include "level/Horn.h"
#include "level/LevelManager.h"

#include "ads/AdsManager.h"
#include "core/GameManager.h"
#include "core/Haptics.h"
#include "core/SceneNames.h"
#include "core/SoundManager.h"
#include "platform/app/AppServices.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <cstdio>

namespace game {

engine::Ref<PlayUI> PlayUI::Instance;

namespace {

// Empty references are skipped, so a panel or marker the scene leaves unset needs no check at the
// call.
void Activate(const engine::Ref<engine::GameObject>& object, bool active = true) {
    if (object) object->SetActive(active);
}

engine::PreferenceStore& Prefs() {
    return engine::World::Current().Service<engine::PreferenceStore>();
}

// For steps that cannot go on without the manager; CurrentLevel and IsDriving ask for the instance
// themselves and take null as an answer.
GameManager& Manager() {
    GameManager* manager = GameManager::Instance();
    ENGINE_ASSERT(manager != nullptr, "the level scene needs the game manager of the first scene");
    return *manager;
}

void StopBeep() {
    if (SoundManager* sound = SoundManager::Instance()) sound->StopReverseBeep();
}

// Null without a manager or a selection, so callers must test it. After SaveGameStatus it gives
// the level to play next, no longer the one just finished.
LevelItem* CurrentLevel() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return nullptr;
    return (manager->IsOffroadMode ? manager->SelectedOffroadLevel : manager->SelectedHillLevel).Get();
}

} // namespace

// "MM:SS" of a number of seconds: minutes with at least two digits.
std::string PlayUI::FormatTime(int minutes, int seconds) {
    // The two digits are a minimum: 125 minutes and 7 seconds give 125:07. Two ints of any value
    // fit in the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

void PlayUI::Awake() {
    // Pause and the outcomes leave the scale at 0, and replay loads the scene without raising it,
    // so the level sets it to 1 itself.
    engine::Time::SetScale(1);
    Instance = this;
    AdsManager::Instance().HideBanner_Admob(1);
    if (SoundManager* sound = SoundManager::Instance()) {
        if (sound->BackgroundLoop) sound->BackgroundLoop->Volume = 0;
        sound->StopReverseBeep();
    }
    HookDrivingInput();
    SetDefaultSettings();
    SetControls();
    // Without a selected level, LevelTime keeps the value it already had.
    if (LevelItem* level = CurrentLevel()) LevelTime = level->TimeSeconds;
    // Before the countdown starts the clock shows the level's whole time, and the lever drive.
    if (TimeLeftText) TimeLeftText->SetText(FormatTime(LevelTime / 60, LevelTime % 60));
    // HookDrivingInput puts the lever in drive before it adds its listener, so that change does
    // not reach the markers and they are set here.
    ShowGearMarkers(GearPosition::Drive);
}

RewardRequest PlayUI::Reward(const char* reward, void (PlayUI::*pay)()) {
    return RewardRequest::Of(*this, reward, pay, [this] { ShowNoAdAvailableMsg(); });
}

void PlayUI::OnDestroy() {
    // The input service outlives this screen and its handlers capture this object; left in place,
    // a button press would call into a destroyed screen.
    UnhookDrivingInput();
}

void PlayUI::PlayClick() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}

void PlayUI::LoadScene(const std::string& name) {
    engine::World::Current().LoadScene(name);
}

void PlayUI::SetTruckSound(bool on) {
    if (GamePlay* truck = GamePlay::Instance.Get()) Activate(truck->engineSoundAudioSource, on);
}

// --- Countdown ------------------------------------------------------------------------------

void PlayUI::StartTimer() {
    StartCountdown();
}

void PlayUI::StartCountdown() {
    // A countdown still running is stopped first, since two of them would both take seconds from
    // LevelTime. The new one goes on from the seconds left.
    StopSequence(Countdown);
    Countdown = StartSequence(TimeLeft());
}

void PlayUI::StopTimer() {
    StopSequence(Countdown);
}

engine::Sequence PlayUI::TimeLeft() {
    while (LevelTime >= 0) {
        co_await engine::WaitForSeconds(1);
        // With 125 seconds left, min is 2 and sec is 5, shown as 02:05.
        min = LevelTime / 60;
        sec = LevelTime - 60 * min;
        // Lowered after the split, so 00:00 is still shown before the loop ends with LevelTime at
        // -1.
        --LevelTime;
        if (TimeLeftText) TimeLeftText->SetText(FormatTime(min, sec));
    }
    SetTruckSound(false);
    StartSequence(ShowRewardedInterstitialPopup());
    engine::Time::SetScale(0);
}

engine::Sequence PlayUI::ShowAdOnTimeUp() {
    // Only the exact value "No" brings the ad and the banner; any other opens the panel at once.
    if (Prefs().GetString("IsAdRemoved") == "No") {
        AdsManager::Instance().ShowInterstitial();
        auto moveOn = [] { return AdsManager::Instance().MoveOnAfterAd(); };
        co_await engine::WaitUntil(std::move(moveOn));
        Activate(TimesUpPanel);
        AdsManager::Instance().ShowBanner_Admob(1);
    } else {
        Activate(TimesUpPanel);
    }
    if (SkipLevelButtonOnTimeup) SkipLevelButtonOnTimeup->SetInteractable(!CurrentLevelPassed());
}

// A missing flag reads as 0, and no selected level also counts as not passed, which leaves the
// skip buttons enabled.
bool PlayUI::CurrentLevelPassed() const {
    LevelItem* level = CurrentLevel();
    return level && Prefs().GetInt(level->Name + "IsPassed", 0) != 0;
}

// --- Outcomes -------------------------------------------------------------------------------

void PlayUI::LevelFail() {
    GameManager& manager = Manager();
    if (manager.IsGameEnded) return;
    // Claimed before anything else happens, so a second failure or a completion in the same moment
    // returns at the guard above.
    manager.IsGameEnded = true;
    Activate(PlayPanel, false);
    Activate(MobileDrag, false);
    // The failure panel's skip follows the passed flag as the times-up panel's does: a level
    // already passed is not skipped again.
    if (SkipLevelButtonOnLevelFailed) SkipLevelButtonOnLevelFailed->SetInteractable(!CurrentLevelPassed());
    StartSequence(ShowAdOnLevelFail());
    engine::Time::SetScale(0);
}

void PlayUI::LevelFail(const std::string& reason) {
    if (Manager().IsGameEnded) return; // another outcome came first: its panel, not this reason
    if (LevelFailReasonText) LevelFailReasonText->SetText(reason);
    // The guard is tested again inside and still passes, as nothing here has set it.
    LevelFail();
}

engine::Sequence PlayUI::ShowAdOnLevelFail() {
    AdsManager::Instance().ShowInterstitial();
    auto moveOn = [] { return AdsManager::Instance().MoveOnAfterAd(); };
    // The panel stays closed until the ads manager lets the game move on.
    co_await engine::WaitUntil(std::move(moveOn));
    Activate(LevelFailPanel);
}

void PlayUI::ShowLevelComplete() {
    GameManager& manager = Manager();
    if (manager.IsGameEnded) return;
    manager.IsGameEnded = true;
    StopBeep();
    Haptics::Pulse(Haptics::CompleteMilliseconds);
    Activate(PlayPanel, false);
    LevelManager* level = LevelManager::Instance.Get();
    if (level) Activate(level->ParkingCelebration); // confetti over the truck until the screen opens
    // Taken from the level manager, not from the selected level, which SaveGameStatus is about to
    // change.
    int reward = level ? level->RewardAmount : 0;
    if (LevelRewardText) LevelRewardText->SetText(std::to_string(reward));
    {
        // The reward with the progress it pays for, in one save: a kill keeps both or neither,
        // so a replay never pays a level twice.
        engine::SaveTransaction outcome(Prefs());
        manager.UpdateCurrencyStatus(reward);
        SaveGameStatus(manager.IsOffroadMode);
    }
    SetTruckSound(false);
    StartSequence(ShowAdOnLevelComplete());
    StopBeep();
    engine::Time::SetScale(0);
}

engine::Sequence PlayUI::ShowAdOnLevelComplete() {
    AdsManager::Instance().ShowInterstitial();
    auto moveOn = [] { return AdsManager::Instance().MoveOnAfterAd(); };
    co_await engine::WaitUntil(std::move(moveOn));
    // Counted in real time because ShowLevelComplete has set the time scale to 0.
    co_await engine::WaitForSecondsRealtime(1);
    AdsManager::Instance().ShowBanner_Admob(1);
    ShowLevelCompletePanel();
}

void PlayUI::ShowLevelCompletePanel() {
    LevelManager* level = LevelManager::Instance.Get();
    LevelReward = level ? level->RewardAmount : 0;
    engine::Time::SetScale(0);
    if (LevelRewardText) LevelRewardText->SetText(std::to_string(LevelReward));
    Activate(DrivingCanvas, false);
    Activate(LevelCompleteCanvas);
    // Indices 0, 3 and 6 ask for a rating if this run has not asked yet, while 4 goes straight to
    // the reward. Without a level manager the index is 0.
    int index = level ? level->SelectedLevel : 0;
    // The rating question comes after every third level, but once a run: asked after each of
    // hill 1 and offroad 1 (or a replayed level 1), a player meets it twice in one sitting.
    bool askRating = (index == 0 || index % 3 == 0) && !Manager().IsFeedbackAsked;
    if (askRating) {
        // Set before the panel opens, so the question counts as asked whatever the player answers.
        // The reward panel then follows from either feedback button.
        Manager().IsFeedbackAsked = true;
        ShowFeedbackPanel();
    } else {
        ShowRewardPanel();
    }
    Activate(LevelCompleteEffects);
    Activate(DrivingMainCamera, false);
    if (level) level->DisableAllData();
    engine::Time::SetScale(0);
}

// --- Progress -------------------------------------------------------------------------------

void PlayUI::SaveGameStatusInHillLevels() {
    SaveGameStatus(false);
}

void PlayUI::SaveGameStatusInOffroadLevels() {
    SaveGameStatus(true);
}

// Each call that finds a next level moves the selection to it, so a second call for the same
// finish would unlock one level too many. ShowLevelComplete calls this behind its guard.
void PlayUI::SaveGameStatus(bool offroad) {
    GameManager& manager = Manager();
    LevelItemList& list = offroad ? manager.OffroadLevelsDataList : manager.HillLevelsDataList;
    LevelItem* current = (offroad ? manager.SelectedOffroadLevel : manager.SelectedHillLevel).Get();
    ENGINE_ASSERT(current != nullptr, "progress is saved for the selected level");
    engine::PreferenceStore& prefs = Prefs();
    // Id counts from 1, so it serves as the list index of the next level. In a list of 10, Id 3
    // selects list[3], the fourth level, and marks list[2] as passed; Id 10 is the last and takes
    // the else branch.
    NextLevelIndex = current->Id;
    const int count = static_cast<int>(list.size());
    if (NextLevelIndex < count) {
        LevelItem& next = *list[static_cast<size_t>(NextLevelIndex)];
        // A level with no stored flag counts as locked. When the next level is already unlocked,
        // neither flag is written, but the selection below still moves on.
        if (prefs.GetInt(next.Name + "IsLocked", 1) == 1) {
            prefs.SetInt(next.Name + "IsLocked", 0);
            prefs.SetInt(list[static_cast<size_t>(NextLevelIndex - 1)]->Name + "IsPassed", 1);
        }
        next.IsLocked = false;
        (offroad ? manager.SelectedOffroadLevel : manager.SelectedHillLevel) = &next;
        IsAllLevelsCompleted = false;
    } else {
        if (prefs.GetInt(current->Name + "IsPassed", 0) == 0) prefs.SetInt(current->Name + "IsPassed", 1);
        // Read by OnNextLevelButtonClicked, which then goes to the main menu.
        IsAllLevelsCompleted = true;
    }
    prefs.Save(); // earned progress is saved before the outcome panel shows
}

// --- Feedback -------------------------------------------------------------------------------

void PlayUI::ShowFeedbackPanel() {
    Activate(FeedbackPanel);
}

void PlayUI::OnRateUsButtonClick() {
    // Without the app services no store page opens, but the player still goes on to the reward.
    if (auto* services = GetWorld().FindService<engine::AppServices>())
        services->OpenUrl("market://details?id=" + services->ApplicationIdentifier());
    // The player can come back from the store and press again; once the reward is taken, its panel
    // is not reopened.
    if (!IsRewardGiven) ShowRewardPanel();
    PlayClick();
}

void PlayUI::OnCloseFeedbackButtonClick() {
    Activate(FeedbackPanel, false);
    ShowRewardPanel();
    PlayClick();
}

// --- Pause and leaving ----------------------------------------------------------------------

void PlayUI::OnPauseButtonClicked() {
    // Time stops at once, while the panel waits for the ad. In between IsDriving is false, so the
    // pause key or a lost focus does not start a second pause.
    engine::Time::SetScale(0);
    SetTruckSound(false);
    StartSequence(ShowAdOnPause());
    PlayClick();
}

engine::Sequence PlayUI::ShowAdOnPause() {
    AdsManager::Instance().ShowInterstitial();
    auto moveOn = [] { return AdsManager::Instance().MoveOnAfterAd(); };
    co_await engine::WaitUntil(std::move(moveOn));
    AdsManager::Instance().ShowBanner_Admob(1);
    Activate(PausePanel);
}

void PlayUI::OnResumeButtonClicked() {
    engine::Time::SetScale(1);
    SetTruckSound(true);
    Activate(PausePanel, false);
    AdsManager::Instance().HideBanner_Admob(1);
    PlayClick();
}

// A missing play panel or manager means not driving, while a missing settings panel counts as
// closed.
bool PlayUI::IsDriving() const {
    GameManager* manager = GameManager::Instance();
    return PlayPanel && PlayPanel->ActiveInHierarchy() && engine::Time::Scale() > 0 && manager &&
           !manager->IsGameEnded && !(SettingsPanel && SettingsPanel->ActiveSelf());
}

void PlayUI::OnPauseKey() {
    // The pause panel is tested first because IsDriving is false while it is open.
    if (PausePanel && PausePanel->ActiveSelf())
        OnResumeButtonClicked();
    else if (IsDriving())
        OnPauseButtonClicked();
}

void PlayUI::OnFocusLost() {
    if (IsDriving()) OnPauseButtonClicked();
}

void PlayUI::OnHornKey(bool held) {
    Horn* horn = GetWorld().FindObjectOfType<Horn>();
    if (!horn) return;
    // Letting go is passed on even when not driving: a horn held while the game is paused would
    // otherwise never get its release.
    if (!held)
        horn->OnPointerUp();
    else if (IsDriving())
        horn->OnPointerDown();
}

// The name is taken by value so that the sequence owns it across the wait; a reference could
// outlive the caller's string.
engine::Sequence PlayUI::ShowAdThenLoad(std::string scene) {
    AdsManager::Instance().ShowInterstitial();
    auto moveOn = [] { return AdsManager::Instance().MoveOnAfterAd(); };
    co_await engine::WaitUntil(std::move(moveOn));
    LoadScene(scene);
}

void PlayUI::OnReplayButtonClicked() {
    PlayClick();
    StopBeep();
    StartSequence(ShowAdThenLoad(SceneNames::GamePlay));
}

void PlayUI::OnHomeButtonClicked() {
    StopBeep();
    PlayClick();
    StartSequence(ShowAdThenLoad(SceneNames::MainMenu));
}

void PlayUI::OnNextLevelButtonClicked() {
    // Opens the outcome guard again; left set, it would make the next level's failure or
    // completion return at once.
    Manager().IsGameEnded = false;
    StopBeep();
    AdsManager::Instance().HideBanner_Admob(1);
    // After the last level there is none to load, so the menu opens without an ad. Otherwise the
    // same scene loads again, with the level SaveGameStatus selected.
    if (IsAllLevelsCompleted)
        LoadScene(SceneNames::MainMenu);
    else
        StartSequence(ShowAdThenLoad(SceneNames::GamePlay));
    engine::Time::SetScale(1);
}

} // namespace game
