#pragma once
// The controller of the level's screens: the countdown and its display, pause and resume, the
// three outcomes (time up, failure, completion) made exclusive by the game manager's guard,
// level progress, leaving the level; the offers of rewarded ads (extra time, skip, multiplier);
// the driving controls' layout, cameras, headlights and indicators; the level's settings panel;
// the cargo loading and coupling instruction sequences.

#include "ads/RewardRequest.h"
#include "core/SettingsChoices.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "vehicles/GearSlider.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class PlayUI : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using RectRef = engine::Ref<engine::RectTransform>;

    // The level screen of the loaded level scene; reads empty once that scene is unloaded.
    static engine::Ref<PlayUI> Instance;

    // --- Flow ----------------------------------------------------------------------------
    ObjectRef PlayPanel, PausePanel, TimesUpPanel, LevelFailPanel, MobileDrag;
    engine::Ref<engine::Text> TimeLeftText;
    int LevelTime = 0; // seconds left
    int min = 0, sec = 0;
    ObjectRef DrivingMainCamera, DrivingCanvas, LevelCompleteCanvas, FeedbackPanel, LevelCompleteEffects;
    engine::Ref<engine::Text> LevelRewardText;
    int LevelReward = 0;
    engine::Ref<engine::Button> SkipLevelButtonOnTimeup, SkipLevelButtonOnLevelFailed;
    engine::Ref<engine::Text> LevelFailReasonText; // what failed the level, under the panel's title
    bool IsAllLevelsCompleted = false;
    int NextLevelIndex = 0;

    // --- Offers --------------------------------------------------------------------------
    ObjectRef ExtraSecondsPopup;
    engine::Ref<engine::Text> RewardedInterTimerText;
    int RewardedInterTime = 5;
    bool ShowRewardedInterstitialAd = true;
    ObjectRef ExtraTimePanel, SkipLevelPanel, NoAdOnDrivingCanvas, NoAdOnCompleteCanvas;
    ObjectRef DoubleRewardPanel, WatchAdText, LevelCompletePanel, Coins;
    int RewardMultiplier = 2;
    bool IsRewardButtonClicked = false;
    bool IsRewardGiven = false; // the complete screen's reward was taken, multiplied or plain

    // --- Driving controls, cameras and lights ---------------------------------------------
    RectRef Gas, Brake, Gear, Steering, RightButton, LeftButton;
    RectRef GasPositionInLeftControl, BrakePositionInLeftControl, GearPositionInLeftControl,
        SteeringPositionInLeftControl, RightButtonPositionInLeftControl, LeftButtonPositionInLeftControl;
    RectRef GasPositionInRightControl, BrakePositionInRightControl, GearPositionInRightControl,
        SteeringPositionInRightControl, RightButtonPositionInRightControl, LeftButtonPositionInRightControl;
    RectRef BrakePositionInTiltLeftControl, BrakePositionInTiltRightControl;
    bool IsMainCameraOn = true, IsDriverCameraOn = false, IsOnBodyCameraOn = false, IsTopCameraOn = false;
    ObjectRef HeadlightsOn, HeadlightsOff;
    bool IsHeadlightsOn = false;
    ObjectRef LefttIndiGlow, RightIndiGlow;
    ObjectRef HazardGlow; // the "Glow" child of the hazard button
    ObjectRef GearDriveMarker, GearNeutralMarker, GearReverseMarker;

    // --- Cargo loading and coupling --------------------------------------------------------
    ObjectRef LoadingCargoPanel, AttachTruckPanel;

    // --- Settings --------------------------------------------------------------------------
    ObjectRef SettingsPanel;
    SettingsChoices Settings; // the panel's highlights (SoundOnGlow ... HighGlow) and choices

    // Flow.
    void StartTimer();
    void LevelFail();
    // The failure with the reason its panel gives (LevelFailReasonText); as LevelFail() otherwise.
    void LevelFail(const std::string& reason);
    void ShowLevelComplete();
    void ShowLevelCompletePanel();
    void SaveGameStatusInHillLevels();
    void SaveGameStatusInOffroadLevels();
    void ShowFeedbackPanel();
    void OnRateUsButtonClick();
    void OnCloseFeedbackButtonClick();
    void OnPauseButtonClicked();
    void OnResumeButtonClicked();
    void OnReplayButtonClicked();
    void OnHomeButtonClicked();
    void OnNextLevelButtonClicked();
    // The desktop's pause key (Escape, a gamepad's Start): pauses while driving, resumes from
    // the pause panel; elsewhere (on foot, an outcome, the settings) it does nothing.
    void OnPauseKey();
    // The window lost the focus: a level being driven opens its pause panel.
    void OnFocusLost();
    // The desktop's horn key, held or let go: sounds the horn as its button does, while driving;
    // letting go always stops it.
    void OnHornKey(bool held);
    // "MM:SS": minutes with at least two digits, zero-padded seconds.
    static std::string FormatTime(int minutes, int seconds);
    // Whether the countdown is ticking.
    bool IsTimerRunning() const { return Countdown.IsRunning(); }
    // Stops the countdown for good (the cargo hazard).
    void StopTimer();

    // Offers; the ads manager calls the Give... operations when an ad pays (registered at creation).
    void OnSkipRewardedInterClick();
    void OnGetExtraTimeButtonClick();
    void OnExtraTimeYesOnNoButtonClick(const std::string& ExtraTime);
    void GiveExtraTimeReward();
    void OnSkipLevelButtonClick();
    void OnSkipLevelYesOnNoButtonClick(const std::string& Skip);
    void GiveRewardOfSkipLevel();
    void ShowNoAdAvailableMsg();
    void ShowRewardPanel();
    void OnGetRewardClick();
    void GiveRewardOfCoinsMultiplier();
    void OnCloseDoubleRewardPanel();

    // Driving controls.
    void OnStartEngineClick();
    void SetControls();
    static void ChangeControlSide(engine::RectTransform& ObjToChange,
                                  const engine::RectTransform& ReferenceObj);
    void OnChangeCameraClick();
    void OnHeadlightsButtonClick();
    void OnGearPositionChanged(GearPosition position);
    void ShowGearMarkers(GearPosition position);
    void OnLeftIndicatorClick();
    void OnRightIndicatorClick();
    void OnHazardIndicatorClick();

    // Cargo loading (then the countdown starts) and the coupling instruction.
    void LoadingCargo();
    void AttachTruckInstruction();

    // Settings.
    void SetDefaultSettings();
    void OnSettingsButtonClick();
    void OnBackFromSettingsButtonClick();
    void OnSetSoundButtonClick(int s) { Settings.OnSetSoundButtonClick(s); }
    void OnSetControlButtonClick(int c) { Settings.OnSetControlButtonClick(c); }
    void OnSetControlSideButtonClick(int s) { Settings.OnSetControlSideButtonClick(s); }
    void OnSetGraphicsButtonClick(int g) { Settings.OnSetGraphicsButtonClick(g); }
    void OnMoreGamesButtonClicked() { Settings.OnMoreGamesButtonClicked(); }
    void OnPrivacyButtonClicked() { Settings.OnPrivacyButtonClicked(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Sequence TimeLeft();
    engine::Sequence ShowAdOnTimeUp();
    engine::Sequence ShowAdOnLevelFail();
    engine::Sequence ShowAdOnLevelComplete();
    engine::Sequence ShowAdOnPause();
    engine::Sequence ShowAdThenLoad(std::string scene);
    engine::Sequence ShowRewardedInterstitialPopup();
    engine::Sequence NoAdAvailableMsg();
    engine::Sequence RewardMultiplierTextZoomInOut();
    engine::Sequence CargoLoading();
    engine::Sequence AttachTruck();
    void SaveGameStatus(bool offroad);
    bool CurrentLevelPassed() const;
    bool IsDriving() const; // the HUD shows, the clock runs and no outcome or settings panel is up
    void SetTruckSound(bool on);
    void StartCountdown();
    void StopMultiplierAnimation();
    // A rewarded ad's request for one of the level's rewards, paid by the operation named.
    RewardRequest Reward(const char* reward, void (PlayUI::*pay)());
    void HookDrivingInput();
    bool EnterTheTruckFromTheDoor();
    void UnhookDrivingInput();
    static void PlayClick();
    static void LoadScene(const std::string& name);
    engine::SequenceHandle Countdown;
    std::vector<engine::SequenceHandle> MultiplierAnimations;
    int GearListener = 0;     // this screen's listener on the gear lever, which outlives the scene
    int ExtraTimeRewards = 0; // counts the extra-time rewards paid, so the time-up offer sees one
};

} // namespace game
