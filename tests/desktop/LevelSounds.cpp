// Development tool: plays the moments of a rain level in a real window with the real mixer and
// prints when each began, in seconds since the sound device opened, so a recording of the mix
// can be cut and measured. Run under xvfb-run with SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE
// set to record what a player would hear (44.1 kHz, 16-bit stereo, raw):
//     level_sounds

#include "app/DesktopGame.h"
#include "core/GameManager.h"
#include "level/GamePlay.h"
#include "level/PlayUI.h"

#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEvents.h"
#include "vehicles/TruckController.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

struct Session {
    app::DesktopGame& Game;
    double Start = 0;
    engine::World& World() { return Game.Game().GetWorld(); }
    double Now() { return World().Time.RealNow - Start; }
    void For(double seconds) {
        double end = World().Time.RealNow + seconds;
        while (World().Time.RealNow < end)
            Game.Step();
    }
    void Until(const std::function<bool()>& done) {
        for (int i = 0; i < 100000 && !done(); ++i)
            Game.Step();
    }
    void Press(const std::string& name) {
        engine::GameObject* object = World().Find(name);
        if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr) button->Click();
    }
    // A moment of the level: what the player does, then the seconds it lasts.
    void Moment(const char* name, double seconds, const std::function<void()>& act = {}) {
        if (act) act();
        std::printf("moment %-12s %7.2f %7.2f\n", name, Now(), Now() + seconds);
        std::fflush(stdout);
        For(seconds);
    }
    game::TruckController& Truck() { return *game::GamePlay::Instance->Truck(); }
    void PutTruck(engine::Vector3 at, engine::Quaternion turn) {
        game::GamePlay& truck = *game::GamePlay::Instance;
        truck.GetTransform().SetPosition(at);
        truck.GetTransform().SetRotation(turn);
        if (auto* body = truck.GetGameObject().GetComponent<engine::Rigidbody>()) {
            body->SetVelocity({});
            body->SetAngularVelocity({});
        }
    }
};

} // namespace

int main() {
    app::DesktopOptions options;
    options.Game.Headless = false;
    options.Game.AdsMode = "off";
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    store->SetString("IsPrivacyPolicyAccepted", "Yes");
    options.Game.Preferences = store;
    options.RunInBackground = true;
    app::DesktopGame desktop(options);
    if (!desktop.Open()) return 1;
    Session s{desktop};
    s.Start = s.World().Time.RealNow;
    s.Until([&s] { return s.World().ActiveSceneName() == "MainMenu"; });
    s.For(2.5); // past the start-up's silent seconds
    s.Moment("menu", 2);
    game::GameManager& m = *game::GameManager::Instance();
    m.IsOffroadMode = false;
    m.SelectedHillLevel = m.HillLevelsDataList[2].get(); // hill level 3: rain, a gate, water
    m.SelectedTruck = m.TrucksDataList[0].get();
    s.World().LoadScene("GamePlay");
    s.Until([&s] { return s.World().ActiveSceneName() == "GamePlay"; });
    s.For(0.5);
    s.Moment("rain", 2);
    s.Moment("idle", 2, [&] {
        s.Press("SkipButton");
        s.For(0.1);
        s.Press("StartEngineButton");
        s.For(0.1);
        s.Press("CargoSelectionPanel1Cargo0");
        s.Until([] { return game::PlayUI::Instance->IsTimerRunning(); }); // the truck is quiet while loading
    });
    s.Moment("revving", 2, [&] {
        s.Truck().Source = game::TruckController::InputSource::Direct;
        s.Truck().DirectControls.Throttle = 1;
    });
    auto* horn = s.World().FindIncludingInactive("HornButton")->GetComponent<engine::PointerEvents>();
    s.Moment("horn", 1.5, [&] { horn->PointerDown(); });
    horn->PointerUp();
    s.Truck().DirectControls.Throttle = 0;
    s.Truck().DirectControls.Brake = 1;
    s.Moment("paused", 2, [&] { game::PlayUI::Instance->OnPauseButtonClicked(); });
    game::PlayUI::Instance->OnResumeButtonClicked();
    engine::GameObject* gate = s.World().Find("Gate0");
    s.Moment("gate", 2, [&] {
        engine::Transform& at = gate->GetTransform();
        s.PutTruck(at.Position() - at.Forward() * 6.0f + engine::Vector3{0, 1, 0}, at.Rotation());
    });
    engine::GameObject* water = s.World().Find("Water0");
    s.Moment("water", 3, [&] {
        s.PutTruck(water->GetTransform().Position() + engine::Vector3{0, 1, 0}, {});
    });
    return 0;
}
