/*
 * Builds the main menu from its scene description: it looks objects up by name, hands them to one
 * MainMenu controller and fills the garage stand with vehicles. After loading, the binders write
 * the controller's fields, the button table ties clicks to its handlers, and the last steps add
 * effects, keyboard focus, camera movement and banners. Names are the contract between code and
 * description, so renaming an object there means renaming it here. The level buttons are counted
 * from the game manager's lists, which must exist before the build starts.
 */
#include "scenes/MainMenuScene.h"

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "frontend/CameraRotation.h"
#include "frontend/MainMenu.h"
#include "frontend/UIActionManager.h"
#include "scenes/CrossPromoPlacements.h"

#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/tween/Tween.h"
#include "platform/ui/FocusScope.h"
#include "vehicles/TrailerController.h"
#include "vehicles/TruckController.h"
#include "vehicles/VehicleBuilder.h"
#include "vehicles/VehicleData.h"

#include <string>

namespace scenes {
namespace {

using game::MainMenu;
using Handler = engine::ButtonHandler<MainMenu>;
using Action = game::UIActionManager::ActionType;

// Ids run from 1 to these counts. Raising TruckCount to 6 also takes a StandTruck6 object in the
// description, data for truck 6 and a sixth entry in TruckTitles; the same goes for trailers, with
// StandTrailer and TrailerTitles.
constexpr int TruckCount = 5;
constexpr int TrailerCount = 3;
// The levels of a set, as the catalogue has them: the scene holds a button for each.
int LevelCount(bool hill) {
    const game::GameManager* manager = game::GameManager::Instance();
    ENGINE_ASSERT(manager != nullptr,
                  "the menu is built after the first scene, which holds the game manager");
    // An empty list gives 0, and the loops that count from 1 then add no buttons.
    return static_cast<int>((hill ? manager->HillLevelsDataList : manager->OffroadLevelsDataList).size());
}

// No padding is added: a prefix of HillLevel with 7 gives HillLevel7 and with 12 gives
// HillLevel12, so the description has to number its objects the same way.
std::string Numbered(const std::string& prefix, int number) {
    return prefix + std::to_string(number);
}

// The garage's vehicles, built from the same data as the level's, each inside its place on the
// stand and held still there. They are for show: their controllers stay off, so the driving keys
// and pads in the menu reach no engine.
void ParkVehicles(engine::World& world, const engine::SceneObjects& scene, MainMenu& menu) {
    // One helper serves both kinds: looking up a controller the vehicle lacks gives null, so a
    // truck passes the trailer test untouched and the other way round. The body is used unchecked,
    // so a vehicle without a Rigidbody must not be passed in.
    auto park = [](engine::GameObject& vehicle) {
        // Switching a controller off does not stop physics; freezing position and rotation keeps
        // gravity and contacts from moving the vehicle off its place.
        vehicle.GetComponent<engine::Rigidbody>()->Constraints = engine::RigidbodyConstraints::FreezeAll;
        if (auto* truck = vehicle.GetComponent<game::TruckController>()) truck->SetEnabled(false);
        if (auto* trailer = vehicle.GetComponent<game::TrailerController>()) trailer->SetEnabled(false);
    };
    // The list is filled in id order, so truck 1 lands at index 0 and truck 5 at index 4, in step
    // with TruckTitles.
    for (int id = 1; id <= TruckCount; ++id) {
        engine::GameObject& place = scene.Object(Numbered("StandTruck", id));
        park(game::VehicleBuilder::BuildTruck(world, game::VehicleData::Truck(id),
                                              Numbered("GarageTruck", id), &place.GetTransform()));
        // The menu gets the place, not the vehicle. The vehicle was built as a child of that
        // place's transform, so moving or hiding the place takes the vehicle with it.
        menu.Trucks.emplace_back(&place);
    }
    for (int id = 1; id <= TrailerCount; ++id) {
        engine::GameObject& place = scene.Object(Numbered("StandTrailer", id));
        park(game::VehicleBuilder::BuildTrailer(world, game::VehicleData::Trailer(id),
                                                Numbered("GarageTrailer", id), &place.GetTransform()));
        menu.Trailers.emplace_back(&place);
    }
}

void BindPages(const engine::SceneObjects& scene, MainMenu& menu) {
    menu.CpInterAd = &AddCrossPromoInterstitial(scene, "CpInterAd");
    menu.ExitPanel = &scene.Object("ExitPanel");
    menu.FreeCoinsPanel = &scene.Object("FreeCoinsPanel");
    menu.LoadingPanel = &scene.Object("LoadingPanel");
    menu.MainMenuPanel = &scene.Object("MainMenuPanel");
    menu.TruckSelectionPanel = &scene.Object("TruckSelectionPanel");
    menu.TruckBuyOptionsPanel = &scene.Object("TruckBuyOptionsPanel");
    menu.TrailerSelectionPanel = &scene.Object("TrailerSelectionPanel");
    menu.TrailerBuyOptionsPanel = &scene.Object("TrailerBuyOptionsPanel");
    menu.ModeSelectionPanel = &scene.Object("ModeSelectionPanel");
    menu.HillLevelsPanel = &scene.Object("HillLevelsPanel");
    menu.OffroadLevelsPanel = &scene.Object("OffroadLevelsPanel");
    menu.SettingsPanel = &scene.Object("SettingsPanel");
    menu.RewardedInterPanel = &scene.Object("RewardedInterPanel");
    menu.NotificationsPanel = &scene.Object("NotificationsPanel");
    menu.NoAdAvailableMsg = &scene.Object("NoAdAvailableMsg");
    menu.CoinsMsg = &scene.Object("CoinsMsg");
    menu.NewTruckUnlockMsg = &scene.Object("NewTruckUnlockMsg");
    menu.NewTailerUnlockMsg = &scene.Object("NewTailerUnlockMsg");
    menu.AnimatedCamera = &scene.Object("AnimatedCamera");
    menu.RotatingCamera = &scene.Object("RotatingCamera");
    menu.TotalCoins = &scene.Get<engine::Text>("TotalCoins");
}

// Cross-promotion banners where the pages have room: the main page, the garage, and the loading
// page the player waits on.
void AddCrossPromoBanners(const engine::SceneObjects& scene) {
    using Type = game::CPBannerAd::BannerAdType;
    AddCrossPromoBanner(scene, "CpIconBannerMainMenu", Type::Icon);
    AddCrossPromoBanner(scene, "CpRectBannerTruck", Type::Rect);
    AddCrossPromoBanner(scene, "CpIconBannerLoading", Type::Icon);
    AddCrossPromoBanner(scene, "CpRectBannerLoading", Type::Rect);
}

// The play and buy buttons are bound as whole objects, while the two coin purchase buttons are
// bound as Button components, which gives the menu access to the button's own state.
void BindGarage(const engine::SceneObjects& scene, MainMenu& menu) {
    menu.PlayButtonOnTruckSelection = &scene.Object("PlayButtonOnTruckSelection");
    menu.BuyButtonOnTruckSelection = &scene.Object("BuyButtonOnTruckSelection");
    menu.BWCBtnOnTruckBOP = &scene.Get<engine::Button>("BWCBtnOnTruckBOP");
    menu.TruckPriceText = &scene.Get<engine::Text>("TruckPriceText");
    menu.TruckBuyOptionsText = &scene.Get<engine::Text>("TruckBuyOptionsText");
    menu.PlayButtonOnTrailerSelection = &scene.Object("PlayButtonOnTrailerSelection");
    menu.BuyButtonOnTrailerSelection = &scene.Object("BuyButtonOnTrailerSelection");
    menu.BWCBtnOnTrailerBOP = &scene.Get<engine::Button>("BWCBtnOnTrailerBOP");
    menu.TrailerPriceText = &scene.Get<engine::Text>("TrailerPriceText");
    menu.TrailerBuyOptionsText = &scene.Get<engine::Text>("TrailerBuyOptionsText");
    menu.PowerFillBar = &scene.Get<engine::Image>("PowerFillBar");
    menu.BrakesFillBar = &scene.Get<engine::Image>("BrakesFillBar");
    menu.SuspensionFillBar = &scene.Get<engine::Image>("SuspensionFillBar");
    menu.TorqueFillBar = &scene.Get<engine::Image>("TorqueFillBar");
    menu.TruckNameText = &scene.Get<engine::Text>("TruckNameText");
    menu.TruckFiguresText = &scene.Get<engine::Text>("TruckFiguresText");
    menu.TrailerNameText = &scene.Get<engine::Text>("TrailerNameText");
    menu.TrailerFiguresText = &scene.Get<engine::Text>("TrailerFiguresText");
    // What the garage says of each vehicle; the cargo and its coins are the level's cargo panels'.
    menu.TruckTitles = {
        {"TRUCK 1  ·  TIPPER", "Carries its cargo on its own bed  ·  crates, barrels or machines"},
        {"TRUCK 2  ·  FLATBED", "Carries its cargo on its own bed  ·  logs, pipes or steel"},
        {"TRUCK 3  ·  ROAD TRACTOR", "Pulls a trailer: reverse onto it to couple"},
        {"TRUCK 4  ·  HEAVY HAULER", "Pulls a trailer: reverse onto it to couple"},
        {"TRUCK 5  ·  TITAN", "Pulls a trailer: reverse onto it to couple"},
    };
    // Entries stand in id order, as in Trailers, so index 0 describes trailer 1. The coin ranges
    // are plain text and do not follow the cargo data when that changes.
    menu.TrailerTitles = {
        {"TRAILER 1  ·  BOX TRAILER", "Crates, barrels or machines  ·  150 to 250 coins a delivery"},
        {"TRAILER 2  ·  TANK TRAILER", "Boxes, tanks or engines  ·  200 to 320 coins a delivery"},
        {"TRAILER 3  ·  FLAT TRAILER", "Logs, pipes or steel  ·  180 to 280 coins a delivery"},
    };
}

// One loop body serves both sets: the set's name forms the object names and picks the lists. Level
// 2 of the Offroad set needs OffroadLevel2, OffroadLevelLock2, OffroadLevelGlow2 and
// OffroadLevelPassed2 in the description. The three lists of a set grow together, so index 1 in
// each of them belongs to level 2.
void BindLevels(const engine::SceneObjects& scene, MainMenu& menu) {
    for (const char* set : {"Hill", "Offroad"}) {
        // The name is compared as a std::string because == on two char pointers would compare
        // addresses, not letters.
        const bool hill = std::string(set) == "Hill";
        for (int level = 1; level <= LevelCount(hill); ++level) {
            auto& button = scene.Get<engine::Button>(Numbered(std::string(set) + "Level", level));
            button.DisabledMark = &scene.Object(Numbered(std::string(set) + "LevelLock", level));
            // The lock mark is assigned after the button was loaded, so the look has to be applied
            // again for the mark to agree with the button's state.
            button.ApplyLook();
            (hill ? menu.HillLevels : menu.OffroadLevels).emplace_back(&button);
            (hill ? menu.HillLevelButtonGlow : menu.OffroadLevelButtonGlow)
                .emplace_back(&scene.Object(Numbered(std::string(set) + "LevelGlow", level)));
            (hill ? menu.HillLevelPassed : menu.OffroadLevelPassed)
                .emplace_back(&scene.Object(Numbered(std::string(set) + "LevelPassed", level)));
        }
    }
    menu.PlayButtonOnLoading = &scene.Get<engine::Button>("PlayButtonOnLoading");
    menu.TimerOnPlayButton = &scene.Get<engine::Text>("TimerOnPlayButton");
    menu.LoadingCountdownText = &scene.Get<engine::Text>("LoadingCountdownText");
    menu.LoadingText = &scene.Object("LoadingText");
    menu.RewardedInterTimerText = &scene.Get<engine::Text>("RewardedInterTimerText");
}

// The glows pair with the choice buttons in ButtonTable: two for sound, three for the control
// type, two for its side and three for graphics.
void BindSettings(const engine::SceneObjects& scene, MainMenu& menu) {
    // A reference, so the assignments below land in the menu's own Settings; a copy would be
    // filled and thrown away.
    game::SettingsChoices& s = menu.Settings;
    s.SoundOnGlow = &scene.Object("SoundOnGlow");
    s.SoundOffGlow = &scene.Object("SoundOffGlow");
    s.TouchControlGlow = &scene.Object("TouchControlGlow");
    s.SteeringControlGlow = &scene.Object("SteeringControlGlow");
    s.TiltControlGlow = &scene.Object("TiltControlGlow");
    s.RightControlGlow = &scene.Object("RightControlGlow");
    s.LeftControlGlow = &scene.Object("LeftControlGlow");
    s.LowGlow = &scene.Object("LowGlow");
    s.MediumGlow = &scene.Object("MediumGlow");
    s.HighGlow = &scene.Object("HighGlow");
}

// Builds the rows that BindButtons turns into click handlers. A row names the button object, the
// MainMenu method to call and, where several buttons share a method, the argument that tells them
// apart: a text such as "Yes" or a number. Both level pages send "LevelSelection" when going back,
// so that argument does not say which set was open. Numbering differs between handlers: LowButton,
// MediumButton and HighButton pass 0, 1 and 2, whereas the two modes pass 1 and 2.
std::vector<Handler> ButtonTable() {
    std::vector<Handler> table = {
        {"PlayButton", &MainMenu::OnPlayButtonClicked},
        {"SettingsButton", &MainMenu::OnSettingsButtonClicked},
        {"FreeCoinsButton", &MainMenu::OnFreeCoinsButtonClicked},
        {"RateUsButton", &MainMenu::OnRateUsButtonClicked},
        // The main page's privacy button opens the policy: a button that only clicks reads as broken.
        {"GdprButton", &MainMenu::OnPrivacyNoticeButtonClicked},
        {"ExitButton", &MainMenu::OnExitButtonClicked},
        {"ExitYesButton", &MainMenu::OnExitYesNoButtonClicked, "Yes"},
        {"ExitNoButton", &MainMenu::OnExitYesNoButtonClicked, "No"},
        {"TruckBackButton", &MainMenu::OnBackButtonClicked, "TruckSelection"},
        {"TruckLeftArrow", &MainMenu::OnTruckSelectionLeftArrowButtonClicked},
        {"TruckRightArrow", &MainMenu::OnTruckSelectionRightArrowButtonClicked},
        {"PlayButtonOnTruckSelection", &MainMenu::OnTruckSelectionPlayButtonClicked},
        {"BuyButtonOnTruckSelection", &MainMenu::OnTruckSelectionBuyButtonClicked},
        {"BWCBtnOnTruckBOP", &MainMenu::OnBuyTruckWithCoinsButtonClicked},
        {"TruckBuyWithVideoButton", &MainMenu::OnBuyTruckWithVideoAdButtonClicked},
        {"TruckBuyOptionsCloseButton", &MainMenu::OnTruckBuyOptionsCloseBtnClicked},
        {"TrailerBackButton", &MainMenu::OnBackButtonClicked, "TrailerSelection"},
        {"TrailerLeftArrow", &MainMenu::OnTrailerSelectionLeftArrowButtonClicked},
        {"TrailerRightArrow", &MainMenu::OnTrailerSelectionRightArrowButtonClicked},
        {"PlayButtonOnTrailerSelection", &MainMenu::OnTrailerSelectionPlayButtonClicked},
        {"BuyButtonOnTrailerSelection", &MainMenu::OnTrailerSelectionBuyButtonClicked},
        {"BWCBtnOnTrailerBOP", &MainMenu::OnBuyTrailerWithCoinsButtonClicked},
        {"TrailerBuyWithVideoButton", &MainMenu::OnBuyTrailerWithVideoAdButtonClicked},
        {"TrailerBuyOptionsCloseButton", &MainMenu::OnTrailerBuyOptionsCloseBtnClicked},
        {"ModeBackButton", &MainMenu::OnBackButtonClicked, "ModeSelection"},
        {"HillModeButton", &MainMenu::OnHillOrOffroadModeButtonClicked, 1},
        {"OffroadModeButton", &MainMenu::OnHillOrOffroadModeButtonClicked, 2},
        {"HillLevelsBackButton", &MainMenu::OnBackButtonClicked, "LevelSelection"},
        {"OffroadLevelsBackButton", &MainMenu::OnBackButtonClicked, "LevelSelection"},
        {"PlayButtonOnLoading", &MainMenu::OnLoadingPlayButtonClick},
        {"SettingsBackButton", &MainMenu::OnBackButtonClicked, "Settings"},
        {"SoundOnButton", &MainMenu::OnSetSoundButtonClick, 1},
        {"SoundOffButton", &MainMenu::OnSetSoundButtonClick, 0},
        {"TouchControlButton", &MainMenu::OnSetControlButtonClick, 0},
        {"SteeringControlButton", &MainMenu::OnSetControlButtonClick, 1},
        {"TiltControlButton", &MainMenu::OnSetControlButtonClick, 2},
        {"LeftControlButton", &MainMenu::OnSetControlSideButtonClick, 0},
        {"RightControlButton", &MainMenu::OnSetControlSideButtonClick, 1},
        {"LowButton", &MainMenu::OnSetGraphicsButtonClick, 0},
        {"MediumButton", &MainMenu::OnSetGraphicsButtonClick, 1},
        {"HighButton", &MainMenu::OnSetGraphicsButtonClick, 2},
        {"MoreGamesButton", &MainMenu::OnMoreGamesButtonClicked},
        {"PrivacyButton", &MainMenu::OnPrivacyButtonClicked},
        {"FreeCoinsYesButton", &MainMenu::OnFreeCoinsYesNoButtonClicked, "Yes"},
        {"FreeCoinsNoButton", &MainMenu::OnFreeCoinsYesNoButtonClicked, "No"},
        {"SkipRewardedInterButton", &MainMenu::OnSkipRewardedInterButtonClicked},
    };
    // Level buttons are added in loops since their number comes from the catalogue. The same
    // LevelCount limits BindLevels, so the buttons bound there are the ones given handlers here.
    // The argument is the level number, not the list index: HillLevel4 passes 4, though its entry
    // in HillLevels is at index 3.
    for (int level = 1; level <= LevelCount(true); ++level)
        table.emplace_back(Numbered("HillLevel", level), &MainMenu::OnHillLevelButtonClicked, level);
    for (int level = 1; level <= LevelCount(false); ++level)
        table.emplace_back(Numbered("OffroadLevel", level), &MainMenu::OnOffroadLevelButtonClicked, level);
    return table;
}

// The screen effects of the menu: a pulsing play button, nudging arrows, a blinking video badge.
void AddEffects(const engine::SceneObjects& scene) {
    auto effect = [&](const char* name, Action type) {
        scene.Object(name).AddComponent<game::UIActionManager>().actionType = type;
    };
    effect("PlayButton", Action::ShakeScale);
    effect("PlayButtonOnLoading", Action::ShakeScale);
    effect("TruckRightArrow", Action::PUNCH);
    effect("TrailerRightArrow", Action::PUNCH);
    effect("FreeCoinsVideoBadge", Action::BLINKEYESLOW);
}

// Keyboard and gamepad players start on each page's main button.
void AddFocus(const engine::SceneObjects& scene) {
    // On the selection pages the main button may be play or buy, and on the buy overlays coins or
    // video, so those panels are listed once per candidate and get a FocusScope for each row. The
    // exit panel starts on No, so a stray confirm press does not quit.
    const std::pair<const char*, const char*> defaults[] = {
        {"MainMenuPanel", "PlayButton"},
        {"TruckSelectionPanel", "PlayButtonOnTruckSelection"},
        {"TruckSelectionPanel", "BuyButtonOnTruckSelection"},
        {"TrailerSelectionPanel", "PlayButtonOnTrailerSelection"},
        {"TrailerSelectionPanel", "BuyButtonOnTrailerSelection"},
        {"ModeSelectionPanel", "HillModeButton"},
        {"HillLevelsPanel", "HillLevel1"},
        {"OffroadLevelsPanel", "OffroadLevel1"},
        {"LoadingPanel", "PlayButtonOnLoading"},
        {"ExitPanel", "ExitNoButton"},
        {"TruckBuyOptionsPanel", "BWCBtnOnTruckBOP"},
        {"TruckBuyOptionsPanel", "TruckBuyWithVideoButton"},
        {"TrailerBuyOptionsPanel", "BWCBtnOnTrailerBOP"},
        {"TrailerBuyOptionsPanel", "TrailerBuyWithVideoButton"},
        {"FreeCoinsPanel", "FreeCoinsYesButton"},
        {"SettingsPanel", "SettingsBackButton"},
        {"RewardedInterPanel", "SkipRewardedInterButton"},
    };
    for (const auto& [page, button] : defaults)
        scene.Object(page).AddComponent<engine::FocusScope>().FirstSelected =
            &scene.Get<engine::Button>(button);
    // Escape or the pad's B close the overlays; the pages have only their on-screen back buttons.
    const std::pair<const char*, const char*> closes[] = {
        {"TruckBuyOptionsPanel", "TruckBuyOptionsCloseButton"},
        {"TrailerBuyOptionsPanel", "TrailerBuyOptionsCloseButton"},
        {"FreeCoinsPanel", "FreeCoinsNoButton"},
        {"SettingsPanel", "SettingsBackButton"},
        {"RewardedInterPanel", "SkipRewardedInterButton"},
    };
    // The scope is used without a null check, so a panel listed in closes must also be in
    // defaults, and the loop above has to run first. Cancel reuses a button that already has a
    // handler, so leaving by key takes the same path as a click.
    for (const auto& [overlay, button] : closes)
        scene.Object(overlay).GetComponent<engine::FocusScope>()->Cancel = &scene.Get<engine::Button>(button);
}

void AddCameras(const engine::SceneObjects& scene) {
    auto& orbit = scene.Object("RotatingCamera").AddComponent<game::CameraRotation>();
    orbit.vehicleRoot = &scene.Object("StandPivot");
    // The menu pages' camera sways slowly across the yard.
    engine::Transform& animated = scene.Object("AnimatedCamera").GetTransform();
    // The end point is taken from the camera's place in the description, so moving it there shifts
    // the whole path. Yoyo runs back along the same line and -1 repeats without end: with a leg of
    // 9, the round trip takes 18. The sine ease slows at both ends, so the turns do not jerk.
    engine::Tween::MoveLocal(animated, animated.LocalPosition + engine::Vector3{5, 0.8f, -1.5f}, 9)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

} // namespace

// Assembles the scene in one pass. The game manager from the first scene has to be alive, because
// both BindLevels and ButtonTable ask it for level counts.
void BuildMainMenuScene(engine::World& world) {
    engine::SceneObjects scene = engine::SceneBuilder::Load(world, game::SceneNames::MainMenu);
    engine::GameObject& canvas = scene.Object("MenuCanvas");
    // The controller wakes with the scene, once every field below is bound.
    auto& menu = canvas.AddComponent<MainMenu>();
    // The binders write separate fields and can run in any order among themselves; what matters is
    // that they finish before the scene wakes.
    BindPages(scene, menu);
    BindGarage(scene, menu);
    BindLevels(scene, menu);
    BindSettings(scene, menu);
    ParkVehicles(world, scene, menu);
    // The handlers are member pointers, so they are called on this menu object, the one whose
    // fields were just bound.
    scene.BindButtons(menu, ButtonTable());
    AddEffects(scene);
    AddFocus(scene);
    AddCameras(scene);
    AddCrossPromoBanners(scene);
    // Left alone, the menu's cameras (the pages' slow sway, the garage's drift round the stand)
    // move as smoothly at a third of the frames.
    if (auto* look = world.FindService<engine::RenderSettings>()) look->CalmFrameRate = 20;
}

} // namespace scenes
