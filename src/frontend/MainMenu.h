#pragma once
// The controller of the menu scene: pages that slide sideways, overlays that grow and shrink,
// short notifications, the two cameras, the garage stand with its purchases, mode and level
// choice, the loading page, the settings panel and the menu's coin rewards. Every field below
// is an object of the scene, bound by name when the scene is built; the code creates none.

#include "ads/RewardRequest.h"
#include "core/SettingsChoices.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace game {

class CPInterstitialAd;
class GameManager;

class MainMenu : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // The menu of the loaded menu scene; reads empty once that scene is unloaded.
    static engine::Ref<MainMenu> Instance;

    engine::Easing EaseInwards = engine::Ease::OutBack; // whatever comes in: slides in, grows
    engine::Easing EaseOutwards = engine::Ease::InQuad; // whatever goes out: slides out, shrinks
    float InTime = 1;                                   // seconds of game time per slide or grow
    // The cross-promotion interstitial shown when a mode is picked; it lies over every page.
    engine::Ref<CPInterstitialAd> CpInterAd;
    ObjectRef ExitPanel;
    ObjectRef FreeCoinsPanel;
    ObjectRef LoadingPanel;
    ObjectRef MainMenuPanel;
    ObjectRef TruckSelectionPanel;
    ObjectRef TruckBuyOptionsPanel;
    ObjectRef TrailerSelectionPanel;
    ObjectRef TrailerBuyOptionsPanel;
    ObjectRef ModeSelectionPanel;
    ObjectRef HillLevelsPanel;
    ObjectRef OffroadLevelsPanel;
    ObjectRef SettingsPanel;
    ObjectRef NotificationsPanel;
    ObjectRef PlayButtonOnTruckSelection;
    ObjectRef BuyButtonOnTruckSelection;
    engine::Ref<engine::Button> BWCBtnOnTruckBOP;
    engine::Ref<engine::Text> TruckPriceText;
    engine::Ref<engine::Text> TruckBuyOptionsText; // the buy options' line on price and balance
    ObjectRef PlayButtonOnTrailerSelection;
    ObjectRef BuyButtonOnTrailerSelection;
    engine::Ref<engine::Button> BWCBtnOnTrailerBOP;
    engine::Ref<engine::Text> TrailerPriceText;
    engine::Ref<engine::Text> TrailerBuyOptionsText;
    engine::Ref<engine::Text> TotalCoins;
    ObjectRef AnimatedCamera;
    ObjectRef RotatingCamera;
    engine::Ref<engine::Image> PowerFillBar, BrakesFillBar, SuspensionFillBar, TorqueFillBar;
    // The name and a line of figures of each vehicle, in catalogue order, shown over the stand.
    struct VehicleTitle {
        std::string Name, Figures;
    };
    std::vector<VehicleTitle> TruckTitles, TrailerTitles;
    engine::Ref<engine::Text> TruckNameText, TruckFiguresText, TrailerNameText, TrailerFiguresText;
    std::vector<ObjectRef> Trucks;                       // the models on the stand, in catalogue order
    std::vector<ObjectRef> Trailers;                     // likewise
    std::vector<engine::Ref<engine::Button>> HillLevels; // level buttons in level order
    std::vector<ObjectRef> HillLevelButtonGlow;
    std::vector<engine::Ref<engine::Button>> OffroadLevels;
    std::vector<ObjectRef> OffroadLevelButtonGlow;
    std::vector<ObjectRef> HillLevelPassed, OffroadLevelPassed; // a tick on each passed level
    ObjectRef NoAdAvailableMsg;
    ObjectRef CoinsMsg;
    ObjectRef NewTruckUnlockMsg;
    ObjectRef NewTailerUnlockMsg;
    int PlayButtonInteractTime = 5; // seconds before the loading page's play button works
    engine::Ref<engine::Button> PlayButtonOnLoading;
    engine::Ref<engine::Text> TimerOnPlayButton;
    engine::Ref<engine::Text> LoadingCountdownText; // says in words what the button's count is
    ObjectRef LoadingText;
    ObjectRef RewardedInterPanel;
    engine::Ref<engine::Text> RewardedInterTimerText;
    int RewardedInterTime = 5;              // seconds left in the offer's countdown
    bool ShowRewardedInterstitialAd = true; // whether that countdown ends in the ad
    SettingsChoices Settings;               // the settings highlights (SoundOnGlow ... HighGlow)
    int SelectedTruckIndex = 0;             // the truck on the stand, which may be locked
    int SelectedTrailerIndex = 0;
    int MaxHillLevelUnlockedIndex = 0;
    int MaxOffroadLevelUnlockedIndex = 0;

    // --- Shell ------------------------------------------------------------------------------
    // True once the garage stand is filled (0.1 s after creation); the menu's buttons do
    // nothing before.
    bool IsReady() const { return StandFilled; }
    void SetData();
    // Slides InObj to local x 0 and OutObj to -4000, together, over InTime.
    void AdjustPanel(engine::GameObject& InObj, engine::GameObject& OutObj);
    void ShowObjectWithScale(engine::GameObject& InObj);
    void HideObjectWithScale(engine::GameObject& InObj);
    // Shows a notification for 2 s of game time; every show schedules its own hide.
    void ShowNotificationWithScale(engine::GameObject& msg);
    void HideNotifications();
    void ShowNotificationWithScaleAction(engine::GameObject& msg);
    // BackFrom names what is left: "TruckSelection", "TrailerSelection", "ModeSelection",
    // "LevelSelection" or "Settings"; any other value only clicks.
    void OnBackButtonClicked(const std::string& BackFrom);
    void OnExitButtonClicked();
    void OnExitYesNoButtonClicked(const std::string& e); // "Yes" quits, "No" returns
    void OnRateUsButtonClicked();
    void OnGdprClick();
    // The main page's privacy button: opens the privacy policy (its click included).
    void OnPrivacyNoticeButtonClicked();

    // --- Garage -----------------------------------------------------------------------------
    void SetViewContents();
    void ShowTruckOnStand();
    void HideTruckOnStand();
    void OnTruckSelectionLeftArrowButtonClicked();
    void OnTruckSelectionRightArrowButtonClicked();
    // Steps the stand's truck by -1 or +1, wrapping around the catalogue.
    void UpdateSelectedTruckIndex(int value);
    void OnTruckSelectionBuyButtonClicked();
    void OnTruckBuyOptionsCloseBtnClicked();
    void OnBuyTruckWithCoinsButtonClicked();
    void OnBuyTruckWithVideoAdButtonClicked();
    void UnlockTruck();
    void ShowTrailerOnStand();
    void HideTrailerOnStand();
    void OnTrailerSelectionLeftArrowButtonClicked();
    void OnTrailerSelectionRightArrowButtonClicked();
    void UpdateSelectedTrailerIndex(int value);
    void OnTrailerSelectionBuyButtonClicked();
    void OnTrailerBuyOptionsCloseBtnClicked();
    void OnBuyTrailerWithCoinsButtonClicked();
    void OnBuyTrailerWithVideoAdButtonClicked();
    void UnlockTrailer();

    // --- Mode, levels and loading -----------------------------------------------------------
    void OnPlayButtonClicked();
    engine::Sequence ShowAdOnPlayClick();
    void OnTruckSelectionPlayButtonClicked();
    void OnTrailerSelectionPlayButtonClicked();
    void OnHillOrOffroadModeButtonClicked(int Mode); // 1 hill, 2 offroad
    void CheckLevelsStatus();
    void GetMaxHillLevelUnlockedIndex();
    void GetMaxOffroadLevelUnlockedIndex();
    void OnHillLevelButtonClicked(int level); // 1-based level number
    void OnOffroadLevelButtonClicked(int level);
    engine::Sequence Loading();
    void OnLoadingPlayButtonClick();
    engine::Sequence LoadNextScene();

    // --- Settings ---------------------------------------------------------------------------
    void OnSettingsButtonClicked();
    void SetDefaultSettings() { Settings.SetDefaultSettings(); }
    void OnSetSoundButtonClick(int s) { Settings.OnSetSoundButtonClick(s); }
    void OnSetControlButtonClick(int c) { Settings.OnSetControlButtonClick(c); }
    void OnSetControlSideButtonClick(int s) { Settings.OnSetControlSideButtonClick(s); }
    void OnSetGraphicsButtonClick(int g) { Settings.OnSetGraphicsButtonClick(g); }
    void OnMoreGamesButtonClicked() { Settings.OnMoreGamesButtonClicked(); }
    void OnPrivacyButtonClicked() { Settings.OnPrivacyButtonClicked(); }

    // --- Rewards ----------------------------------------------------------------------------
    void OnFreeCoinsButtonClicked();
    void OnFreeCoinsYesNoButtonClicked(const std::string& FreeCoins); // "Yes" or "No"
    void GiveRewardAfterRewardedVideoAd();
    engine::Sequence ShowRewardedInterstitialPopup();
    void OnSkipRewardedInterButtonClicked();
    void GiveRewardAfterRewardedInterAd();

protected:
    void Awake() override;
    void Update() override;

private:
    bool StandFilled = false;
    // A rewarded ad's request for one of the menu's rewards, paid by the operation named.
    RewardRequest Reward(const char* reward, void (MainMenu::*pay)());
    // One side of the garage, trucks or trailers: what the one purchase flow works on.
    struct Shelf;
    Shelf TruckShelf();
    Shelf TrailerShelf();
    void OpenBuyOptions(const Shelf& shelf);
    void CloseBuyOptions(const Shelf& shelf);
    void BuyWithCoins(const Shelf& shelf);
    void BuyWithVideo(const Shelf& shelf);
    void Unlock(const Shelf& shelf);
    void ReturnFromLevel();
    void ShowCoins();
    void UseCameras(bool rotating);
    // Slides InObj in and the level page of the chosen mode out.
    void SlideOutLevelPage(engine::GameObject& InObj);
    void ShowCrossPromotionInterstitial();
    static GameManager& Manager(); // the game manager, asserted present
    static void Click();           // the button click of the sound manager
};

} // namespace game
