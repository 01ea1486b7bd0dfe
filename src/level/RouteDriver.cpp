#include "level/RouteDriver.h"

#include "level/FirstPerson.h"
#include "level/GamePlay.h"
#include "level/LevelManager.h"
#include "level/PlayUI.h"
#include "platform/animation/Animator.h"

#include "core/GameManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/replay/DrivingRecorder.h"
#include "platform/ui/Button.h"
#include "platform/vehicles/DrivingInput.h"
#include "platform/vehicles/MobileInput.h"
#include "platform/vehicles/TruckController.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float RadToDeg = 57.2957795f;

float Flat(engine::Vector3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// Signed angle in degrees from the truck's forward to a direction, about the up axis; positive
// turns right.
float TurnTo(engine::Vector3 forward, engine::Vector3 direction) {
    float cross = forward.z * direction.x - forward.x * direction.z;
    float dot = forward.x * direction.x + forward.z * direction.z;
    return std::atan2(cross, dot) * RadToDeg;
}

// The stick deflection that steers this much (-1..1) once the pad's dead zone is taken off.
float StickFor(float steer) {
    steer = std::clamp(steer, -1.0f, 1.0f);
    if (std::fabs(steer) < 1e-4f) return 0;
    constexpr float dead = engine::DrivingInput::StickDeadZone;
    return std::copysign(dead + (1 - dead) * std::fabs(steer), steer);
}

void SetGear(engine::GearPosition position) {
    auto* input = engine::World::Current().FindService<engine::MobileInput>();
    if (input) input->Gear.SetValue(position == engine::GearPosition::Reverse ? 1.0f : 0.0f);
}

} // namespace

void RouteDriver::Start() {
    if (LevelManager* level = LevelManager::Instance.Get()) Route = level->Route;
}

void RouteDriver::FixedUpdate() {
    if (engine::Time::Scale() == 0) return;
    Step();
}

// The driver works a gamepad's triggers and stick: the same driving input a player's pad and
// keys feed, read by the truck as it reads theirs.
void RouteDriver::Controls(engine::TruckController& truck, float throttle, float brake, float steer) {
    auto* pad = GetWorld().FindService<engine::DrivingInput>();
    if (!pad) return;
    truck.Source = engine::TruckController::InputSource::Player;
    pad->SetGamepadConnected(true);
    pad->SetGamepadThrottle(throttle);
    pad->SetGamepadBrake(brake);
    pad->SetGamepadSteer(StickFor(steer));
}

void RouteDriver::Step() {
    GamePlay* play = GetGameObject().GetComponent<GamePlay>();
    engine::TruckController* truck = play ? play->Truck() : nullptr;
    PlayUI* ui = PlayUI::Instance.Get();
    if (!truck || !ui) return;
    switch (State) {
    case Phase::GetIn:
        GetIn();
        State = Phase::StartEngine;
        break;
    case Phase::StartEngine:
        // The dashboard's engine button, as a player presses it (and a recording takes it down).
        if (auto* input = GetWorld().FindService<engine::MobileInput>())
            input->Press(engine::DashboardButton::StartEngine);
        State = GamePlay::SelectedTruckPullsTrailer() ? Phase::Couple : Phase::ChooseCargo;
        break;
    case Phase::Couple:
        Couple(*truck);
        break;
    case Phase::ChooseCargo:
        Controls(*truck, 0, 1, 0);
        ChooseCargo();
        break;
    case Phase::WaitForCountdown:
        Controls(*truck, 0, 1, 0);
        if (ui->IsTimerRunning()) {
            SetGear(engine::GearPosition::Drive);
            State = Phase::Drive;
        }
        break;
    case Phase::Drive:
    case Phase::Park:
        Drive(*truck);
        break;
    case Phase::Done:
        Controls(*truck, 0, 1, 0);
        break;
    }
}

void RouteDriver::GetIn() {
    auto* person = GetWorld().FindObjectOfType<FirstPerson>();
    if (!person) return;
    // The driver gets in wherever it stands; a recording takes it down as the enter button.
    engine::DrivingRecorder* recorder = engine::DrivingRecorder::Find(GetWorld());
    if (recorder) recorder->Called("EnterButton");
    person->OnEnterButtonClick();
    if (recorder) recorder->PressEnded();
}

// Straight back onto the trailer, slowly, until the coupling holds.
void RouteDriver::Couple(engine::TruckController& truck) {
    GamePlay* play = GetGameObject().GetComponent<GamePlay>();
    if (play->IsTrailerAttached) {
        Controls(truck, 0, 1, 0);
        State = Phase::ChooseCargo;
        return;
    }
    if (truck.CurrentGear() != engine::Drivetrain::ReverseGear) SetGear(engine::GearPosition::Reverse);
    float speed = -truck.SpeedKmh();
    Controls(truck, speed < 3.0f ? 0.35f : 0.0f, speed > 5.0f ? 0.5f : 0.0f, 0);
}

void RouteDriver::ChooseCargo() {
    LevelManager* level = LevelManager::Instance.Get();
    if (!level) return;
    for (const auto* panel :
         {&level->CargoSelectionPanel1, &level->CargoSelectionPanel2, &level->CargoSelectionPanel3}) {
        if (!*panel || !(*panel)->ActiveInHierarchy()) continue;
        if (auto* button = (*panel)->GetComponentInChildren<engine::Button>()) button->Click();
        State = Phase::WaitForCountdown;
        return;
    }
}

// Pure pursuit: the point Lookahead metres ahead on the route, slower into sharp turns and at
// the end, stopped before a closed gate and in the parking zone.
void RouteDriver::Drive(engine::TruckController& truck) {
    engine::Transform& t = GetTransform();
    engine::Vector3 position = t.Position(), forward = t.Forward();
    float remaining = 0, turn = 0;
    engine::Vector3 target = Target(position, remaining, turn);
    float steer = TurnTo(forward, target - position) / 30.0f;
    float wanted = CruiseKmh - (CruiseKmh - CornerKmh) * std::clamp(std::fabs(turn) / 60.0f, 0.0f, 1.0f);
    wanted = std::min(wanted, std::max(2.5f, remaining * 0.9f));
    wanted = std::min(wanted, std::max(0.0f, GateAhead(position, forward) * 1.5f));
    if (State == Phase::Park || remaining < 2.0f) {
        State = Phase::Park;
        wanted = 0;
    }
    float speed = truck.SpeedKmh();
    float error = wanted - speed;
    if (wanted == 0)
        Controls(truck, 0, 1, steer);
    else
        Controls(truck, std::clamp(error * 0.15f, 0.0f, 0.8f),
                 error < -3 ? std::clamp(-error * 0.1f, 0.0f, 1.0f) : 0, steer);
}

// The steering target on the route (or the detour) and how far it is to the end; turn is the
// bend of the route at the next corner, degrees.
engine::Vector3 RouteDriver::Target(engine::Vector3 position, float& remaining, float& turn) const {
    if (HasDetour || Route.size() < 2) {
        engine::Vector3 goal = HasDetour ? Detour : position;
        remaining = Flat(goal - position) + 5;
        turn = 0;
        return goal;
    }
    // Advance past route points already reached.
    size_t& next = const_cast<size_t&>(Next);
    while (next + 1 < Route.size() && Flat(Route[next] - position) < Lookahead)
        ++next;
    engine::Vector3 goal = Route[next];
    remaining = Flat(goal - position);
    for (size_t k = next + 1; k < Route.size(); ++k)
        remaining += Flat(Route[k] - Route[k - 1]);
    turn = 0;
    if (next + 1 < Route.size() && Flat(Route[next] - position) < 25)
        turn = TurnTo(Route[next] - Route[next - 1], Route[next + 1] - Route[next]);
    return goal;
}

// Metres left before the truck must stand at a closed gate ahead: inside the gate's zone, just
// short of the door, until it has swung open. Far more than any stop when there is none.
float RouteDriver::GateAhead(engine::Vector3 position, engine::Vector3 forward) const {
    float room = 1e6f;
    for (engine::Animator* gate : GetWorld().FindObjectsOfType<engine::Animator>()) {
        engine::Vector3 to = gate->GetTransform().Position() - position;
        float ahead = to.x * forward.x + to.z * forward.z;
        float aside = std::fabs(to.x * forward.z - to.z * forward.x);
        if (ahead < 0 || aside > 8 || Flat(to) > 30 || gate->Progress("GateOpen") >= 0.98f) continue;
        // Short of the stop, slow down towards it; past it, creep on into the zone, never
        // touching the door.
        room = std::min(room, ahead > 8.0f ? (ahead - 8.0f) : ahead > 6.0f ? 1.5f : 0.0f);
    }
    return room;
}

} // namespace game
