// Development tool: plays chosen levels in a real window and writes screenshots of what a player
// sees at each step (the looks, the on-foot start, coupling, the cargo panel, the complete
// screen), for a person to look at. Run under xvfb-run; the pictures go to the directory given.
//     level_screenshots OUTPUT_DIR [SHOT ...]
// SHOT: onfoot cargo day snow rain night nighthill complete feedback timeup keys coupling loads
//       places-hill1 ... places-hill15 places-offroad1 ... places-offroad15
//       backing-hill1 ... backing-offroad15 (the trailer's start and the way back onto it)
//       menu (every menu page and overlay in turn) screens (every panel of a level in turn)
// SHOTS_SIZE=WIDTHxHEIGHT opens the window at that size (default 1280x720); SHOTS_ADS=normal
// shows the stand-in ads (default: ads off).

#include "app/DesktopGame.h"
#include "core/GameManager.h"
#include "level/ChaseCameraFollow.h"
#include "level/CouplingCue.h"
#include "level/GamePlay.h"
#include "level/LevelManager.h"
#include "level/PlayUI.h"
#include "level/RouteDriver.h"
#include "level/TrailerAttachPoint.h"

#include "platform/ads/ScriptedAdNetwork.h"
#include "platform/backends/gl/GlSceneRenderer.h"
#include "platform/backends/gl/GlShader.h"
#include "platform/engine/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "vehicles/ChaseCamera.h"
#include "vehicles/MobileInput.h"
#include "vehicles/TruckController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Session {
    app::DesktopGame& Game;
    std::shared_ptr<engine::ScriptedAdNetwork> Ads; // the stand-in ads, when shown
    engine::World& World() { return Game.Game().GetWorld(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Game.Step();
    }
    // Steps until done; a full-screen ad that shows meanwhile is closed as the player closes it.
    bool Until(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            if (Ads && Ads->Showing()) Ads->CloseShowingAd();
            Game.Step();
        }
        return done();
    }
    void Press(const std::string& name) {
        if (name == "SkipButton" && !World().Find(name)) return; // skipped for good already
        engine::GameObject* object = World().Find(name);
        if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr)
            button->Click();
        else
            std::fprintf(stderr, "no active button %s\n", name.c_str());
    }
    // A full-screen ad on screen is closed, and the screen it covered is given time to open
    // before the shot: the shot shows the page, not the ad.
    void AfterAds() {
        if (!Ads || !Ads->Showing()) return;
        Until([this] { return !Ads->Showing(); }, 100000);
        Wait(1.5);
    }
    void Shot(const std::string& path) {
        AfterAds();
        Game.RequestScreenshot(path);
        Frames(2);
        std::printf("wrote %s\n", path.c_str());
    }
    void Level(bool offroad, int level, int truck, int trailer) {
        game::GameManager& m = *game::GameManager::Instance();
        m.IsOffroadMode = offroad;
        auto& list = offroad ? m.OffroadLevelsDataList : m.HillLevelsDataList;
        (offroad ? m.SelectedOffroadLevel : m.SelectedHillLevel) = list[static_cast<size_t>(level - 1)].get();
        m.SelectedTruck = m.TrucksDataList[static_cast<size_t>(truck - 1)].get();
        m.SelectedTrailer = m.TrailersDataList[static_cast<size_t>(trailer - 1)].get();
        World().LoadScene("GamePlay");
        Until([this] { return World().ActiveSceneName() == "GamePlay"; });
        Frames(3);
    }
    // Into the truck, engine on, cargo picked, loading over: driving with the countdown.
    void Drive() {
        Press("SkipButton");
        Frames(2);
        Press("StartEngineButton");
        Frames(2);
        for (const char* cargo :
             {"CargoSelectionPanel1Cargo0", "CargoSelectionPanel2Cargo0", "CargoSelectionPanel3Cargo0"})
            if (World().Find(cargo)) Press(cargo);
        Until([] { return game::PlayUI::Instance && game::PlayUI::Instance->IsTimerRunning(); });
    }
    // The driving camera let go of the truck and put at from, looking at at.
    void View(engine::Vector3 from, engine::Vector3 at) {
        engine::GameObject* camera = World().Find("DrivingCamera");
        if (!camera) return;
        if (auto* chase = camera->GetComponent<game::ChaseCamera>()) chase->SetEnabled(false);
        if (auto* follow = camera->GetComponent<game::ChaseCameraFollow>()) follow->SetEnabled(false);
        camera->GetTransform().SetPosition(from);
        camera->GetTransform().LookAt(at);
    }
    // Each load of a bed in turn, seen from behind and above the bed's object.
    void Loads(const std::string& dir, bool trailer, int truck, int trailerId) {
        Level(false, 1, truck, trailerId);
        Press("SkipButton");
        Frames(2);
        game::LevelManager& level = *game::LevelManager::Instance;
        auto& loads = !trailer         ? (truck == 1 ? level.Truck1Cargo : level.Truck2Cargo)
                      : trailerId == 1 ? level.Trailer1Cargo
                      : trailerId == 2 ? level.Trailer2Cargo
                                       : level.Trailer3Cargo;
        engine::GameObject& bed = *(trailer ? level.Trailers[static_cast<size_t>(trailerId - 1)]
                                            : level.Trucks[static_cast<size_t>(truck - 1)]);
        engine::Transform& place = bed.GetTransform();
        engine::Vector3 at = place.Position() + place.Rotation() * engine::Vector3{0, 1.5f, -1};
        View(at + place.Rotation() * engine::Vector3{4.5f, 4, -7}, at);
        for (size_t k = 0; k < loads.size(); ++k) {
            for (auto& load : loads)
                load->SetActive(false);
            loads[k]->SetActive(true);
            Frames(3);
            Shot(dir + "/load-" +
                 (trailer ? "trailer" + std::to_string(trailerId) : "truck" + std::to_string(truck)) + "-" +
                 std::to_string(k) + ".png");
        }
    }
    // The level's places (parking, water, gates, landslide, start) seen from the side.
    void Places(const std::string& dir, bool offroad, int level) {
        Level(offroad, level, 1, 1);
        Press("SkipButton");
        Frames(2);
        const std::string tag = (offroad ? "offroad" : "hill") + std::to_string(level);
        for (const char* name : {"ParkingZone", "Water0", "Water1", "Water2", "Gate0", "LandSliding0"}) {
            engine::GameObject* place = World().Find(name);
            if (!place) continue;
            engine::Vector3 at = place->GetTransform().Position();
            View(at + engine::Vector3{-14, 9, -14}, at);
            Frames(3);
            Shot(dir + "/place-" + tag + "-" + name + ".png");
        }
        // The parking zone as the driver comes to it along the route's last stretch.
        const std::vector<engine::Vector3>& route = game::LevelManager::Instance->Route;
        if (route.size() >= 2) {
            engine::Vector3 end = route.back(), in = (end - route[route.size() - 2]).Normalized();
            View(end - in * 22 + engine::Vector3{0, 4, 0}, end + in * 6);
            Frames(3);
            Shot(dir + "/place-" + tag + "-ParkingWayIn.png");
        }
    }
    // A level of a set from its start, then with the route driver a quarter, half and three
    // quarters along its route: what a player sees of its road and its hazards.
    void Route(const std::string& dir, bool offroad, int level, int truck, int trailer) {
        Level(offroad, level, truck, trailer);
        std::string name = dir + "/" + (offroad ? "offroad" : "hill") + std::to_string(level) + "-truck" +
                           std::to_string(truck);
        Press("SkipButton");
        Frames(30);
        Shot(name + "-start.png");
        auto* play = game::GamePlay::Instance.Get();
        auto& driver = play->GetGameObject().AddComponent<game::RouteDriver>();
        const std::vector<engine::Vector3>& route = game::LevelManager::Instance->Route;
        float length = 0;
        for (size_t k = 1; k < route.size(); ++k)
            length += engine::Vector3::Distance(route[k - 1], route[k]);
        // Halfway: the nearest route point's distance along the route passes half the length.
        auto along = [&route, play] {
            engine::Vector3 at = play->GetTransform().Position();
            float bestDistance = 1e9f, sum = 0, result = 0;
            for (size_t k = 0; k < route.size(); ++k) {
                if (k > 0) sum += engine::Vector3::Distance(route[k - 1], route[k]);
                float d = engine::Vector3::Distance(route[k], at);
                if (d < bestDistance) bestDistance = d, result = sum;
            }
            return result;
        };
        // A quarter, half and three quarters of the way.
        for (int quarter = 1; quarter <= 3; ++quarter) {
            Until(
                [&] {
                    return driver.Current() == game::RouteDriver::Phase::Drive &&
                           along() > length * quarter / 4;
                },
                60000);
            Shot(name + (quarter == 2 ? "-half.png" : "-quarter" + std::to_string(quarter) + ".png"));
        }
    }
    // A trailer level's start seen from the cab and from above, then the route driver's way onto
    // the trailer from above: halfway back and coupled.
    void Backing(const std::string& dir, bool offroad, int level) {
        Level(offroad, level, 3, 3);
        const std::string name = dir + "/backing-" + (offroad ? "offroad" : "hill") + std::to_string(level);
        Press("SkipButton");
        Frames(30);
        Shot(name + "-start.png");
        auto* play = game::GamePlay::Instance.Get();
        engine::Transform& trailer = game::TrailerAttachPoint::Instance->GetTransform();
        auto above = [&] {
            engine::Vector3 middle = (play->GetTransform().Position() + trailer.Position()) * 0.5f;
            View(middle + engine::Vector3{0.5f, 32, -6}, middle);
            Frames(3);
        };
        above();
        Shot(name + "-above.png");
        auto& driver = play->GetGameObject().AddComponent<game::RouteDriver>();
        Until([&] { return driver.CouplingWay().Found() && play->Truck()->SpeedKmh() < -1; }, 60000);
        Seconds(4);
        above();
        Shot(name + "-reversing.png");
        Until([&] { return play->IsTrailerAttached; }, 60000);
        above();
        Shot(name + "-coupled.png");
    }
    void Seconds(float seconds) {
        Until([this, end = World().Time.Now + seconds] { return World().Time.Now >= end; }, 100000);
    }
    // Puts the parked trailer gap metres behind the truck's coupling point, sideways metres to
    // the truck's right, turned by angle degrees, and moves the gear lever to reverse.
    void TrailerAt(float gap, float sideways, float angle) {
        engine::Transform& truck = game::GamePlay::Instance->GetTransform();
        engine::Transform& hitch = *truck.Find("CouplingPoint");
        game::LevelManager& level = *game::LevelManager::Instance;
        engine::Transform& trailer =
            level.Trailers[static_cast<size_t>(level.SelectedTrailer)]->GetTransform();
        engine::Vector3 centre =
            hitch.Position() + truck.Right() * sideways - truck.Forward() * (gap + 0.15f);
        trailer.SetRotation(truck.Rotation() * engine::Quaternion::AngleAxis(angle, engine::Vector3::Up()));
        trailer.SetPosition(centre - trailer.Rotation() *
                                         game::TrailerAttachPoint::Instance->GetTransform().LocalPosition);
        // Through drive: the lever keeps its place from an earlier level, the new truck does not.
        game::GearSlider& lever = World().FindService<game::MobileInput>()->Gear;
        if (lever.Position() != game::GearPosition::Reverse ||
            game::GamePlay::Instance->Truck()->CurrentGear() >= 0) {
            lever.SetValue(0);
            lever.SetValue(1);
        }
    }
    // The coupling cue while reversing: far, near and off line, lined up, close enough, coupled.
    void Cues(const std::string& dir, const std::string& look, bool offroad, int level, int trailer) {
        Level(offroad, level, 4, trailer);
        Press("SkipButton");
        Frames(2);
        Press("StartEngineButton");
        Seconds(3.5f); // the coupling instruction goes
        if (look == "night") Press("HeadlightsOn");
        const struct {
            const char* Name;
            float Gap, Sideways, Angle;
        } places[] = {{"far", 11, 0.9f, 6},
                      {"near", 2.5f, -0.7f, -8},
                      {"lined", 4.5f, 0.04f, 2},
                      {"ready", 0.7f, 0.02f, 1}};
        for (const auto& place : places) {
            TrailerAt(place.Gap, place.Sideways, place.Angle);
            Seconds(2.5f); // the camera swings round
            TrailerAt(place.Gap, place.Sideways, place.Angle);
            Frames(2);
            Shot(dir + "/cue-" + look + "-" + place.Name + ".png");
        }
        // The top view (the camera button's fourth view) sees the guide line too.
        TrailerAt(6, 1.2f, 10);
        for (int press = 0; press < 3; ++press)
            Press("CameraButton");
        Frames(3);
        Shot(dir + "/cue-" + look + "-top.png");
        Press("CameraButton");
        TrailerAt(0.05f, 0, 0);
        Seconds(0.3f);
        Shot(dir + "/cue-" + look + "-coupled.png");
    }
    // What the cue adds to a frame of the view looking back at the trailer: draw calls,
    // triangles and the frame's median time, with the cue and without, one after the other
    // (the "cues-cost" shot runs without the frame cap, so the times are the work's).
    void CueCost() {
        Level(true, 1, 4, 2);
        Press("SkipButton");
        Frames(2);
        Press("StartEngineButton");
        Seconds(3.5f);
        TrailerAt(8, 0.6f, 4);
        Seconds(2.5f);
        auto* cue = World().FindObjectOfType<game::CouplingCue>();
        if (!cue) return;
        auto* chase =
            game::LevelManager::Instance->DrivingCamera->GetGameObject().GetComponent<game::ChaseCamera>();
        // Blocks of frames with and without the cue, in turns, so a change in the machine's load
        // falls on both; the same view either way: the camera stays looking back.
        std::vector<double> on, off;
        int drawsOn = 0, drawsOff = 0;
        long trianglesOn = 0, trianglesOff = 0;
        for (int block = 0; block < 8; ++block) {
            const bool with = block % 2 == 0;
            cue->SetEnabled(with);
            chase->LookBack = true;
            Frames(3);
            for (int i = 0; i < 40; ++i) {
                auto start = std::chrono::steady_clock::now();
                Frames(1);
                (with ? on : off)
                    .push_back(
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            }
            const engine::gl::RenderStats& stats = Game.SceneRenderer().Stats();
            (with ? drawsOn : drawsOff) = stats.DrawCalls;
            (with ? trianglesOn : trianglesOff) = stats.Triangles;
        }
        cue->SetEnabled(true);
        auto median = [](std::vector<double> times) {
            std::sort(times.begin(), times.end());
            return times[times.size() / 2] * 1000;
        };
        const double msOn = median(on), msOff = median(off);
        std::printf(
            "coupling cue: %d draw calls, %ld triangles, %.2f ms a frame; without it %d, %ld, %.2f ms "
            "(ratio %.3f)\n",
            drawsOn, trianglesOn, msOn, drawsOff, trianglesOff, msOff, msOn / msOff);
    }
    // Presses a button, then lets the page slide or the overlay grow for a second and a half.
    void Tap(const std::string& name, double seconds = 2.5) {
        Press(name);
        Wait(seconds);
    }
    void Wait(double seconds) {
        Until([this, end = World().Time.RealNow + seconds] { return World().Time.RealNow >= end; }, 100000);
    }
    // The cross-promotion interstitial over the level page: its close button comes after a
    // countdown; the player waits for it and closes it.
    void CloseCrossPromotion() {
        for (int tries = 0; tries < 40 && World().Find("CpInterAd"); ++tries) {
            if (engine::GameObject* close = World().Find("CpInterClose"))
                if (auto* button = close->GetComponent<engine::Button>(); button && button->IsInteractable())
                    button->Click();
            Wait(0.5);
        }
        Wait(1);
    }
    // Every page and overlay of the menu, walked through with its own buttons as a player does.
    void Menu(const std::string& dir) {
        game::GameManager& m = *game::GameManager::Instance();
        for (int level : {1, 2, 3})
            m.HillLevelsDataList[static_cast<size_t>(level)]->IsLocked = false;
        for (const char* passed : {"Level1IsPassed", "Level2IsPassed"}) // their ticks show
            World().Service<engine::PreferenceStore>().SetInt(passed, 1);
        auto shot = [&](const std::string& name) { Shot(dir + "/menu-" + name + ".png"); };
        Wait(1);
        shot("main");
        Tap("SettingsButton");
        shot("settings");
        Tap("SettingsBackButton");
        Tap("FreeCoinsButton");
        shot("freecoins");
        Tap("FreeCoinsNoButton");
        Tap("ExitButton");
        shot("exit");
        Tap("ExitNoButton");
        Tap("PlayButton");
        shot("truck");
        Tap("TruckRightArrow");
        Tap("TruckRightArrow");
        shot("truck-locked");
        Tap("BuyButtonOnTruckSelection");
        shot("truck-buy-short");
        Tap("TruckBuyOptionsCloseButton");
        m.UpdateCurrencyStatus(20000);
        Tap("BuyButtonOnTruckSelection");
        shot("truck-buy");
        Tap("BWCBtnOnTruckBOP", 0.6f);
        shot("truck-unlocked");
        Tap("PlayButtonOnTruckSelection");
        shot("trailer");
        Tap("TrailerRightArrow");
        shot("trailer-locked");
        Tap("BuyButtonOnTrailerSelection");
        shot("trailer-buy");
        Tap("BWCBtnOnTrailerBOP", 0.6f);
        shot("trailer-unlocked");
        Tap("PlayButtonOnTrailerSelection");
        shot("mode");
        Tap("HillModeButton");
        CloseCrossPromotion();
        shot("hill-levels");
        Tap("HillLevelsBackButton");
        Tap("OffroadModeButton");
        CloseCrossPromotion();
        shot("offroad-levels");
        Tap("OffroadLevel1");
        shot("loading");
        Wait(5);
        shot("loading-play");
        m.IsHomeButtonClicked = true;
        World().LoadScene("MainMenu");
        Until([this] { return World().ActiveSceneName() == "MainMenu"; });
        Wait(2); // the offer counts down
        shot("rewarded-offer");
    }
    // Every panel of a level, each reached as a player reaches it.
    void Screens(const std::string& dir) {
        auto shot = [&](const std::string& name) { Shot(dir + "/screen-" + name + ".png"); };
        auto wait = [this](double seconds) { Wait(seconds); };
        // The tour starts on foot, even after another tour skipped that for good.
        World().Service<engine::PreferenceStore>().SetInt("FpSkipped", 0);
        Level(true, 1, 4, 2);
        Frames(5);
        shot("onfoot");
        engine::GameObject& person = *World().Find("FirstPersonCharacter");
        engine::Transform& truck = game::GamePlay::Instance->GetTransform();
        person.GetTransform().SetPosition(truck.Position() - truck.Right() * 2.2f);
        wait(0.5);
        shot("enter");
        Press("SkipButton");
        Frames(2);
        shot("start-engine");
        Press("StartEngineButton");
        wait(0.5);
        shot("attach");
        TrailerAt(0.05f, 0, 0);
        wait(2.5);
        shot("cargo");
        Press("CargoSelectionPanel3Cargo0");
        wait(1);
        shot("loading-cargo");
        // A solo truck on the move for the four views and the rest.
        Level(false, 1, 1, 1);
        Drive();
        Throttle(2);
        for (int view = 0; view < 4; ++view) {
            wait(0.3);
            shot("camera" + std::to_string(view));
            Press("CameraButton");
        }
        Press("PauseButton");
        wait(1.5);
        shot("pause");
        Press("ResumeButton");
        wait(0.5);
        Press("SettingsButton");
        wait(0.5);
        shot("settings");
        Press("BackFromSettingsButton");
        wait(0.5);
        game::PlayUI::Instance->LevelTime = 0;
        wait(2.5);
        shot("timeup-offer");
        Press("NoThanksButton");
        wait(2.5);
        shot("timesup");
        Press("ExtraTimeButton");
        wait(0.5);
        shot("extratime");
        Press("ExtraTimePanelNoButton");
        Press("SkipLevelButtonOnTimeup");
        wait(0.5);
        shot("skiplevel");
        Press("SkipLevelPanelNoButton");
        Press("TimesUpReplayButton");
        wait(2);
        Drive();
        game::PlayUI::Instance->LevelFail(game::GamePlay::WaterReason);
        wait(2.5);
        shot("fail");
        game::GameManager::Instance()->IsGameEnded = false;
        Press("LevelFailReplayButton");
        wait(2);
        Drive();
        game::PlayUI::Instance->ShowLevelComplete();
        wait(2.5);
        shot("complete-feedback");
        Press("CloseFeedbackButton");
        wait(1);
        shot("complete-feedback-closed");
        game::GameManager::Instance()->IsGameEnded = false;
        Level(false, 2, 1, 1);
        Drive();
        game::PlayUI::Instance->ShowLevelComplete();
        wait(2.5);
        shot("complete-multiplier");
        Press("WatchAdText");
        wait(1.5);
        shot("complete-after");
        game::PlayUI::Instance->GiveRewardOfCoinsMultiplier(); // as a watched video pays
        wait(1);
        shot("complete-multiplied");
        Press("NextLevelButton");
        wait(2);
        shot("next-level");
    }
    void Throttle(float seconds) {
        auto* truck = game::GamePlay::Instance->Truck();
        truck->Source = game::TruckController::InputSource::Direct;
        truck->DirectControls.Throttle = 0.6f;
        Until([this, end = World().Time.Now + seconds] { return World().Time.Now >= end; }, 100000);
        truck->DirectControls.Throttle = 0;
        truck->DirectControls.Brake = 1;
        Frames(30);
    }
};

} // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : ".";
    app::DesktopOptions options;
    options.Game.Headless = false;
    options.Game.AdsMode = "off";
    std::shared_ptr<engine::ScriptedAdNetwork> ads;
    if (const char* mode = std::getenv("SHOTS_ADS")) { // "normal": with the house ads
        options.Game.AdsMode = mode;
        if (auto parsed = engine::ParseAdsMode(mode); parsed && *parsed != engine::AdsMode::Off) {
            // The ads wait for their close button, as in the game's window.
            ads = std::make_shared<engine::ScriptedAdNetwork>(
                engine::AdNetworkSettings::ForMode(*parsed, true));
            options.Game.AdNetwork = ads;
        }
    }
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    store->SetString("IsPrivacyPolicyAccepted", "Yes");
    options.Game.Preferences = store;
    options.RunInBackground = true;
    if (std::getenv("SHOTS_UNCAPPED")) options.FrameCap = 0; // frame times as drawn, not paced
    if (const char* size = std::getenv("SHOTS_SIZE");
        size && std::sscanf(size, "%dx%d", &options.Window.Width, &options.Window.Height) != 2)
        std::fprintf(stderr, "SHOTS_SIZE should be WIDTHxHEIGHT\n");
    for (int i = 2; i < argc; ++i)
        if (std::string(argv[i]) == "cues-cost") options.FrameCap = 0;
    app::DesktopGame game(options);
    if (!game.Open()) return 1;
    Session s{game, ads};
    s.Until([&s] { return s.World().ActiveSceneName() == "MainMenu"; }, 100000);
    s.Frames(2); // the menu's first frame puts back the saved selections before the shots choose theirs
    s.Frames(5); // the menu takes up its saved choices first; the shots make their own
    std::map<std::string, std::function<void()>> shots = {
        {"onfoot",
         [&] {
             s.Level(false, 1, 1, 1);
             s.Shot(dir + "/level-onfoot.png");
         }},
        {"cargo",
         [&] {
             s.Level(false, 1, 1, 1);
             s.Press("SkipButton");
             s.Frames(2);
             s.Press("StartEngineButton");
             s.Frames(5);
             s.Shot(dir + "/level-cargo.png");
         }},
        {"day",
         [&] {
             s.Level(false, 1, 1, 1);
             s.Drive();
             s.Throttle(3);
             s.Shot(dir + "/level-day.png");
         }},
        {"snow",
         [&] {
             s.Level(false, 2, 2, 1);
             s.Drive();
             s.Throttle(3);
             s.Shot(dir + "/level-snow.png");
         }},
        {"rain",
         [&] {
             s.Level(false, 3, 1, 1);
             s.Drive();
             s.Throttle(3);
             s.Shot(dir + "/level-rain.png");
         }},
        {"night",
         [&] {
             s.Level(true, 4, 1, 1);
             s.Drive();
             s.Press("HeadlightsOn");
             s.Throttle(3);
             s.Shot(dir + "/level-night.png");
         }},
        {"nightstart",
         [&] {
             s.Level(false, 4, 1, 1);
             s.Press("SkipButton");
             s.Frames(1);
             s.Shot(dir + "/level-night-start.png");
         }},
        // The frames around the first switch of the headlights at night, in milliseconds.
        {"headlights",
         [&] {
             s.Level(false, 4, 1, 1);
             s.Drive();
             auto frame = [&s] {
                 auto start = std::chrono::steady_clock::now();
                 s.Frames(1);
                 return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
             };
             double before = 0, after = 0;
             for (int i = 0; i < 40; ++i)
                 before = std::max(before, i >= 20 ? frame() : (frame(), 0.0));
             const int built = engine::gl::GlShader::BuildCount();
             s.Press("HeadlightsOn");
             std::printf("frames after the switch (ms):");
             for (int i = 0; i < 12; ++i) {
                 double ms = frame();
                 if (i < 5) after = std::max(after, ms);
                 std::printf(" %.0f", ms);
             }
             std::printf("\nslowest frame before the switch %.1f ms, in the 5 frames after it %.1f ms; "
                         "%d shader programs built after it\n",
                         before, after, engine::gl::GlShader::BuildCount() - built);
             s.Shot(dir + "/level-headlights.png");
         }},
        {"nighthill",
         [&] {
             s.Level(false, 4, 1, 1);
             s.Drive();
             s.Press("HeadlightsOn");
             s.Throttle(3);
             s.Shot(dir + "/level-nighthill.png");
         }},
        {"complete",
         [&] {
             s.Level(false, 2, 1, 1);
             s.Drive();
             game::PlayUI::Instance->ShowLevelComplete();
             s.Frames(150);
             s.Shot(dir + "/level-complete.png");
         }},
        {"celebration",
         [&] {
             s.Level(false, 1, 1, 1);
             s.Drive();
             engine::Transform& zone = s.World().Find("ParkingZone")->GetTransform();
             auto& truck = game::GamePlay::Instance->GetTransform();
             truck.SetPosition(zone.Position() + zone.Forward() * 4.0f + engine::Vector3{0, 1, 0});
             truck.SetRotation(zone.Rotation());
             s.Until([] { return game::GameManager::Instance()->IsGameEnded; }, 100000);
             s.Until([&s, end = s.World().Time.RealNow + 1.5] { return s.World().Time.RealNow >= end; },
                     100000);
             s.Shot(dir + "/level-celebration.png");
         }},
        {"landslide",
         [&] {
             s.Level(false, 2, 1, 1);
             s.Drive();
             engine::Transform& zone = s.World().Find("LandSliding0")->GetTransform();
             game::GamePlay::Instance->GetTransform().SetPosition(zone.Position() + engine::Vector3{0, 1, 0});
             s.Until([&s, end = s.World().Time.Now + 1.6f] { return s.World().Time.Now >= end; }, 100000);
             s.Shot(dir + "/level-landslide.png");
         }},
        {"snowlow",
         [&] {
             game::GameManager::Instance()->UpdateGraphicsSettings(0);
             s.Level(false, 2, 2, 1);
             s.Drive();
             s.Throttle(3);
             s.Shot(dir + "/level-snow-low.png");
             game::GameManager::Instance()->UpdateGraphicsSettings(1);
         }},
        {"feedback",
         [&] {
             s.Level(false, 1, 1, 1);
             s.Drive();
             game::PlayUI::Instance->ShowLevelComplete();
             s.Frames(150);
             s.Shot(dir + "/level-feedback.png");
         }},
        {"timeup",
         [&] {
             s.Level(false, 1, 1, 1);
             s.Drive();
             game::PlayUI::Instance->LevelTime = 0;
             s.Frames(90);
             s.Shot(dir + "/level-timeup.png");
         }},
        // For a person at the keyboard (or xdotool): the level waits 20 s in the truck, then shoots.
        {"keys",
         [&] {
             s.Level(false, 1, 1, 1);
             game::GamePlay* truck = game::GamePlay::Instance.Get();
             engine::Vector3 from = truck->GetTransform().Position();
             std::printf("ready for keys\n");
             std::fflush(stdout);
             double end = s.World().Time.RealNow + 20;
             s.Until([&s, end] { return s.World().Time.RealNow >= end; }, 1000000);
             engine::Vector3 to = truck->GetTransform().Position();
             std::printf("engine %s, truck moved %.1f m\n", truck->IsEngineOn ? "on" : "off",
                         engine::Vector3::Distance(from, to));
             s.Shot(dir + "/level-keys.png");
         }},
        {"cues-cost", [&] { s.CueCost(); }},
        {"cues-day", [&] { s.Cues(dir, "day", true, 1, 2); }},
        {"cues-snow", [&] { s.Cues(dir, "snow", false, 2, 1); }},
        {"cues-rain", [&] { s.Cues(dir, "rain", true, 3, 3); }},
        {"cues-night", [&] { s.Cues(dir, "night", false, 4, 2); }},
        // For xdotool: on foot, the level waits 12 s for mouse moves and keys, says where the
        // character looks and whether the window held the mouse, then shoots.
        {"look",
         [&] {
             s.Level(false, 1, 1, 1);
             engine::GameObject& person = *s.World().Find("FirstPersonCharacter");
             engine::Vector3 ahead = person.GetTransform().Forward();
             engine::Vector3 from = person.GetTransform().Position();
             std::printf("ready for the mouse\n");
             std::fflush(stdout);
             bool held = false;
             double end = s.World().Time.RealNow + 12;
             s.Until(
                 [&] {
                     held = held || s.Game.Window().HoldsMouse();
                     return s.World().Time.RealNow >= end;
                 },
                 1000000);
             engine::Vector3 now = person.GetTransform().Forward();
             engine::Transform& head = person.GetTransform().Find("FPCamera")->GetGameObject().GetTransform();
             std::printf(
                 "mouse held %s (now %s), %s, turned %.1f degrees, head %.1f degrees up, walked %.1f m\n",
                 held ? "yes" : "no", s.Game.Window().HoldsMouse() ? "held" : "free",
                 person.ActiveSelf() ? "on foot" : "in the truck",
                 std::acos(std::clamp(engine::Vector3::Dot(ahead, now), -1.0f, 1.0f)) * 57.2958f,
                 std::asin(head.Forward().y) * 57.2958f,
                 engine::Vector3::Distance(from, person.GetTransform().Position()));
             s.Shot(dir + "/level-look.png");
         }},
        {"coupling",
         [&] {
             s.Level(true, 1, 4, 2);
             s.Press("SkipButton");
             s.Frames(2);
             s.Press("StartEngineButton");
             s.Frames(10);
             s.Shot(dir + "/level-coupling.png");
         }},
    };
    shots["menu"] = [&] { s.Menu(dir); };
    shots["controls"] = [&] { // each control type on each side, placed as the level places them
        game::GameManager& manager = *game::GameManager::Instance();
        for (int type = 0; type < 3; ++type)
            for (int side = 0; side < 2; ++side) {
                manager.UpdateControlType(type);
                manager.UpdateControlSide(side);
                s.Level(false, 1, 1, 1);
                s.Drive();
                s.Shot(dir + "/controls-" + std::to_string(type) + "-" + std::to_string(side) + ".png");
            }
        manager.UpdateControlType(0);
        manager.UpdateControlSide(0);
    };
    shots["enter-looks"] = [&] { // the enter prompt by the truck in each look
        for (int level = 1; level <= 4; ++level) {
            s.Level(false, level, 1, 1);
            engine::GameObject& person = *s.World().Find("FirstPersonCharacter");
            engine::Transform& truck = game::GamePlay::Instance->GetTransform();
            person.GetTransform().SetPosition(truck.Position() - truck.Right() * 2.2f);
            s.Wait(0.5);
            s.Shot(dir + "/enter-hill" + std::to_string(level) + ".png");
        }
    };
    shots["cameras"] = [&] { // the four views of a truck on the move
        s.Level(false, 1, 1, 1);
        s.Drive();
        s.Throttle(2);
        for (int view = 0; view < 4; ++view) {
            s.Shot(dir + "/camera" + std::to_string(view) + ".png");
            s.Press("CameraButton");
            s.Frames(3);
        }
    };
    shots["screens"] = [&] { s.Screens(dir); };
    shots["loads"] = [&] {
        s.Loads(dir, false, 1, 1);
        s.Loads(dir, false, 2, 1);
        for (int trailer = 1; trailer <= 3; ++trailer)
            s.Loads(dir, true, 3, trailer);
    };
    for (int level = 1; level <= 15; ++level) {
        shots["places-hill" + std::to_string(level)] = [&, level] { s.Places(dir, false, level); };
        shots["places-offroad" + std::to_string(level)] = [&, level] { s.Places(dir, true, level); };
        shots["backing-hill" + std::to_string(level)] = [&, level] { s.Backing(dir, false, level); };
        shots["backing-offroad" + std::to_string(level)] = [&, level] { s.Backing(dir, true, level); };
    }
    for (int i = 2; i < argc; ++i) {
        auto it = shots.find(argv[i]);
        int level = 0, truck = 1, trailer = 1;
        char set[16] = {};
        // hill:N[:TRUCK[:TRAILER]] or offroad:N[:TRUCK[:TRAILER]]
        if (std::sscanf(argv[i], "%15[a-z]:%d:%d:%d", set, &level, &truck, &trailer) >= 2 && level >= 1 &&
            level <= 15)
            s.Route(dir, std::string(set) == "offroad", level, truck, trailer);
        else if (it != shots.end())
            it->second();
        else
            std::fprintf(stderr, "unknown shot %s\n", argv[i]);
    }
    return 0;
}
