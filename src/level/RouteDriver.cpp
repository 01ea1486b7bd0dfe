#include "level/RouteDriver.h"

#include "level/FirstPerson.h"
#include "level/GamePlay.h"
#include "level/LevelFail.h"
#include "level/LevelManager.h"
#include "level/ParkingBay.h"
#include "level/PlayUI.h"
#include "level/TrailerAttach.h"
#include "level/TrailerAttachPoint.h"
#include "platform/animation/Animator.h"

#include "core/GameManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/ui/Button.h"
#include "replay/DrivingRecorder.h"
#include "vehicles/DrivingInput.h"
#include "vehicles/MobileInput.h"
#include "vehicles/TrailerController.h"
#include "vehicles/TruckController.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float RadToDeg = 57.2957795f;
constexpr float StuckSeconds = 3.0f;    // wanting to move and standing still this long: back out
constexpr float BackOutSeconds = 3.0f;  // backing out this long, then on again
constexpr float SwingMetres = 3.0f;     // the most a bend is taken wide
constexpr float HazardClearance = 2.5f; // metres kept between the truck's line and water or a barrier
constexpr float TrailerLength = 7.5f;   // metres from a trailer's kingpin to its axles' middle
constexpr float GateBraking = 1.0f;     // m/s² of slowing towards a closed gate
constexpr float GateSight = 50.0f;      // metres ahead a closed gate is seen
// Stuck on a climb steeper than this, the truck backs down to a gentler place for a run-up.
constexpr float RunUpSlope = 0.15f;
constexpr float RunUpMetres = 40.0f, RunUpSeconds = 20.0f;
constexpr float ParkBraking = 0.8f; // m/s² of slowing towards the place the rig fills the bay
constexpr float PastTheBay = 20.0f; // metres the route runs on past the bay, for the steering
// The crawl over the last metres to the stop: the rig is wholly in the bay a little before it.
constexpr float CrawlKmh = 2.0f, CrawlMetres = 4.0f;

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
    constexpr float dead = DrivingInput::StickDeadZone;
    return std::copysign(dead + (1 - dead) * std::fabs(steer), steer);
}

void SetGear(GearPosition position) {
    auto* input = engine::World::Current().FindService<MobileInput>();
    if (input) input->Gear.SetValue(position == GearPosition::Reverse ? 1.0f : 0.0f);
}

// The places that end a level when the truck or its cargo meets them: water and the barriers
// that fail a level when cargo falls against them, as zones on the ground.
std::vector<LevelZone> Hazards() {
    std::vector<LevelZone> zones;
    for (engine::BoxCollider* box : engine::World::Current().FindObjectsOfType<engine::BoxCollider>()) {
        engine::GameObject& object = box->GetGameObject();
        if (object.Tag != "Water" && !object.GetComponent<LevelFail>()) continue;
        const engine::Transform& t = object.GetTransform();
        engine::Vector3 centre = t.Position() + t.Rotation() * box->Center, forward = t.Forward();
        LevelZone zone;
        zone.At = {centre.x, centre.z, std::atan2(forward.x, forward.z) * RadToDeg};
        zone.Width = box->Size.x;
        zone.Length = box->Size.z;
        zones.push_back(zone);
    }
    return zones;
}

// The ground under a point of the route, as the truck will meet it: moving bodies (the truck
// itself, a gate's door) do not count.
float GroundAt(float x, float z, float fallback) {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast({x, fallback + 40, z}, {0, -1, 0}, 100, hit,
                                 engine::PhysicsLayers::DefaultRaycastLayers, engine::TriggerQuery::Ignore) &&
        !hit.HitRigidbody())
        return hit.Point.y;
    return fallback;
}

} // namespace

void RouteDriver::FixedUpdate() {
    if (engine::Time::Scale() == 0) return;
    Step();
}

// The driver works a gamepad's triggers and stick: the same driving input a player's pad and
// keys feed, read by the truck as it reads theirs.
void RouteDriver::Controls(TruckController& truck, float throttle, float brake, float steer) {
    auto* pad = GetWorld().FindService<DrivingInput>();
    if (!pad) return;
    truck.Source = TruckController::InputSource::Player;
    pad->SetGamepadConnected(true);
    pad->SetGamepadThrottle(throttle);
    pad->SetGamepadBrake(brake);
    pad->SetGamepadSteer(StickFor(steer));
}

void RouteDriver::Step() {
    GamePlay* play = GetGameObject().GetComponent<GamePlay>();
    TruckController* truck = play ? play->Truck() : nullptr;
    PlayUI* ui = PlayUI::Instance.Get();
    if (!truck || !ui) return;
    switch (State) {
    case Phase::GetIn:
        GetIn();
        State = Phase::StartEngine;
        break;
    case Phase::StartEngine:
        // The dashboard's engine button, as a player presses it (and a recording takes it down).
        if (auto* input = GetWorld().FindService<MobileInput>()) input->Press(DashboardButton::StartEngine);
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
            LightsForTheNight(*ui);
            SetGear(GearPosition::Drive);
            State = Phase::Drive;
        }
        break;
    case Phase::Drive:
    case Phase::Park:
        Drive(*truck);
        break;
    case Phase::BackOut:
        BackOut(*truck);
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
    DrivingRecorder* recorder = DrivingRecorder::Find(GetWorld());
    if (recorder) recorder->Called("EnterButton");
    person->OnEnterButtonClick();
    if (recorder) recorder->PressEnded();
}

// Onto the trailer along a plan made from where the truck stands: a short set-up forward where
// the way back needs one, then the reverse, at a crawl, until the coupling holds. A reverse that
// misses (past the trailer's point, or held up) is planned anew from where the truck then stands.
void RouteDriver::Couple(TruckController& truck) {
    GamePlay* play = GetGameObject().GetComponent<GamePlay>();
    if (play->IsTrailerAttached) {
        Controls(truck, 0, 1, 0);
        State = Phase::ChooseCargo;
        return;
    }
    if (!Coupling.Found() && Replans <= MaxReplans && !PlanCoupling(truck))
        Replans = MaxReplans + 1; // no way fits from here: no use planning again each step
    if (!Coupling.Found()) return StraightBack(truck);
    const bool backwards = Backing;
    const auto& path = backwards ? Coupling.Reverse() : Coupling.SetUp();
    const GearPosition gear = backwards ? GearPosition::Reverse : GearPosition::Drive;
    if ((truck.CurrentGear() == Drivetrain::ReverseGear) != backwards) {
        Controls(truck, 0, 1, 0);
        if (std::fabs(truck.SpeedKmh()) < 0.5f) SetGear(gear);
        return;
    }
    const float left = Follow(truck, path, path.size() - 1, backwards);
    StuckFor = std::fabs(truck.SpeedKmh()) < 0.5f ? StuckFor + engine::Time::DeltaTime() : 0;
    if (!backwards && left < 0.4f) {
        Backing = true;
        PathIndex = 0;
        StuckFor = 0;
    } else if (backwards && (PathIndex + 4 >= path.size() || StuckFor > StuckSeconds + 1)) {
        Coupling = {}; // missed: a new plan from here
        ++Replans;
    }
}

// Straight back, slowly, until the coupling holds: where no plan fits.
void RouteDriver::StraightBack(TruckController& truck) {
    if (truck.CurrentGear() != Drivetrain::ReverseGear) SetGear(GearPosition::Reverse);
    float speed = -truck.SpeedKmh();
    Controls(truck, speed < 3.0f ? 0.35f : 0.0f, speed > 5.0f ? 0.5f : 0.0f, 0);
}

// A plan onto the trailer's point from where the truck's rear axles stand now.
bool RouteDriver::PlanCoupling(TruckController& truck) {
    MeasureAxles(truck);
    TrailerAttachPoint* point = TrailerAttachPoint::Instance.Get();
    auto* hitch = GetGameObject().GetComponentInChildren<TrailerAttach>();
    if (!point || !point->GetGameObject().ActiveInHierarchy() || !hitch) return false;
    const engine::Transform& t = GetTransform();
    const engine::Transform& p = point->GetTransform();
    auto* box = point->GetGameObject().GetComponent<engine::BoxCollider>();
    const engine::Vector3 size = box ? box->Size : engine::Vector3{0.3f, 0.3f, 0.3f};
    const engine::Vector3 centre = p.TransformPoint(box ? box->Center : engine::Vector3{});
    engine::Vector3 way = p.Forward();
    way = engine::Vector3{way.x, 0, way.z}.Normalized();
    // The rear axles stand this far ahead of the hitch; the hitch meets the front of the point.
    const float hitchBehind = RearAxle - t.InverseTransformPoint(hitch->GetTransform().Position()).z;
    const engine::Vector3 goal = centre + way * (size.z / 2 + hitchBehind);
    const engine::Vector3 forward = t.Forward(), rear = t.Position() + forward * RearAxle;
    GroundBox trailer;
    if (TrailerController* towed = point->TrailerComponent.Get()) {
        const engine::Vector3 middle = towed->GetTransform().Position();
        trailer.Centre = {middle.x, middle.z, std::atan2(way.x, way.z)};
        trailer.Width = towed->Settings.Width;
        trailer.Length = towed->Settings.Length;
    }
    CouplingPlanSettings settings;
    const float lock = std::max(truck.SteerLock(0) * 0.75f, 5.0f) / RadToDeg;
    settings.TurnRadius = (FrontAxle - RearAxle) / std::tan(lock);
    Coupling = CouplingPlan::Make({rear.x, rear.z, std::atan2(forward.x, forward.z)},
                                  {goal.x, goal.z, std::atan2(way.x, way.z)}, trailer, settings);
    Backing = Coupling.SetUp().empty();
    PathIndex = 0;
    StuckFor = 0;
    return Coupling.Found();
}

// Follows a path of the rear axles' middle at a crawl, forwards or backwards, slowing to stand
// at its end going forwards; returns the metres left to its end.
float RouteDriver::Follow(TruckController& truck, const std::vector<engine::Vector3>& path, size_t end,
                          bool backwards) {
    const engine::Transform& t = GetTransform();
    const engine::Vector3 rear = t.Position() + t.Forward() * RearAxle;
    float nearest = 1e9f;
    for (size_t i = PathIndex; i < std::min(path.size(), PathIndex + 24); ++i) {
        const float d = Flat(path[i] - rear);
        if (d < nearest) nearest = d, PathIndex = i;
    }
    const float step = CouplingPlanSettings{}.Step;
    const float left = end > PathIndex ? static_cast<float>(end - PathIndex) * step : 0;
    const engine::Vector3 target =
        path[std::min(path.size() - 1, PathIndex + static_cast<size_t>(3.0f / step))];
    const float steer = backwards ? ReverseSteering(truck, target) : Steering(truck, target);
    const float speed = backwards ? -truck.SpeedKmh() : truck.SpeedKmh();
    const float wanted =
        backwards ? CoupleKmh : std::min(CoupleKmh + 1.5f, std::sqrt(2 * 0.6f * left) * 3.6f);
    if (left < 0.4f && !backwards)
        Controls(truck, 0, 1, steer);
    else if (speed < wanted)
        Controls(truck, std::clamp(0.2f + 0.1f * (wanted - speed), 0.0f, 0.6f), 0, steer);
    else
        Controls(truck, 0, std::clamp(0.15f * (speed - wanted), 0.0f, 1.0f), steer);
    return left;
}

// At night the driver switches the headlights on with their button, as a player would.
void RouteDriver::LightsForTheNight(PlayUI& ui) {
    LevelManager* level = LevelManager::Instance.Get();
    if (!level || !level->HeadlightsLook()) return;
    if (ui.IsHeadlightsOn || !ui.HeadlightsOn || !ui.HeadlightsOn->ActiveInHierarchy()) return;
    if (auto* button = ui.HeadlightsOn->GetComponent<engine::Button>()) button->Click();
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

// The route as the driver reads it when it sets off: its ground, bends and the trailer behind.
void RouteDriver::Plan(TruckController& truck) {
    Planned = true;
    MeasureAxles(truck);
    const bool trailer = GamePlay::SelectedTruckPullsTrailer();
    RoutePlanSettings settings;
    settings.CruiseKmh = trailer ? TrailerCruiseKmh : CruiseKmh;
    settings.SwingMetres = SwingMetres;
    // Not quite full lock: the circle the driver actually steers at a crawl.
    float lock = std::max(truck.SteerLock(0) * 0.85f, 5.0f) / RadToDeg;
    settings.TurnRadius = (FrontAxle - RearAxle) / std::tan(lock);
    settings.TrailerLength = trailer ? TrailerLength : 0;
    LevelManager* level = LevelManager::Instance.Get();
    if (level && level->Route.size() >= 2) {
        std::vector<engine::Vector3> points = level->Route;
        // The truck stands where its whole rig fills the bay round the route's end: on along the
        // last stretch, the route running on past it so the steering has a point to aim at.
        engine::Vector3 end = points.back(), in = end - points[points.size() - 2];
        in = engine::Vector3{in.x, 0, in.z}.Normalized();
        const float ahead =
            ParkingBay::RigOf(truck.Settings, truck.Trailer() ? &truck.Trailer()->Settings : nullptr)
                .OriginAhead();
        points.push_back(end + in * (ahead + PastTheBay));
        float height = points.front().y;
        Route = RoutePlan(points, settings,
                          [&height](float x, float z) { return height = GroundAt(x, z, height); });
        Route.KeepClear(Hazards(), HazardClearance);
        StopAt = Route.Length() - PastTheBay;
        StopPoint = end + in * ahead;
        BayAxis = in;
    }
}

// Pure pursuit: the route a lookahead ahead (longer the faster), the speed the plan keeps
// there, stopped before a closed gate and in the parking zone.
void RouteDriver::Drive(TruckController& truck) {
    if (!Planned) Plan(truck);
    engine::Transform& t = GetTransform();
    engine::Vector3 position = t.Position(), forward = t.Forward();
    const float speed = truck.SpeedKmh();
    float wanted = CruiseKmh * 0.6f, remaining = 1e6f, slope = forward.y;
    engine::Vector3 target = HasDetour ? Detour : position + forward * 10.0f;
    if (!HasDetour && !Route.Empty()) {
        Along = Route.Locate(position, Along);
        float ahead = std::clamp(3.5f + 0.55f * std::fabs(speed) / 3.6f, 4.5f, 13.0f);
        target = Route.PointAt(Along + ahead);
        // A moment's reaction: the speed asked for a little ahead.
        wanted = Route.SpeedAt(Along + std::fabs(speed) / 3.6f * 0.5f);
        remaining = StopAt - Along;
        // On the last stretch, the metres to the stop measured straight along the bay: the plan's
        // own measure drifts by a metre over a long route, more than the bay's room.
        if (remaining < PastTheBay) {
            engine::Vector3 to = StopPoint - position;
            remaining = to.x * BayAxis.x + to.z * BayAxis.z;
        }
        slope = Route.SlopeAt(Along);
    }
    if (HasDetour) remaining = Flat(Detour - position) + 5;
    // Slowing at the planned rate to stand at a closed gate.
    float room = std::max(0.0f, GateAhead(position, forward));
    wanted = std::min(wanted, room < 0.5f ? 0.0f : std::sqrt(2 * GateBraking * room) * 3.6f + 1.5f);
    float steer = Steering(truck, target);
    // Into the bay slowing at the planned rate to a crawl by the time the whole rig is in it,
    // which counts as parked only while it hardly moves, and on at the crawl to stand where it
    // fills it.
    wanted = std::min(wanted,
                      std::sqrt(2 * ParkBraking * std::max(remaining - CrawlMetres, 0.0f)) * 3.6f + CrawlKmh);
    if (State == Phase::Park || remaining < 0.3f) {
        State = Phase::Park;
        wanted = 0;
    }
    StuckFor = wanted >= 3 && std::fabs(speed) < 1 ? StuckFor + engine::Time::DeltaTime() : 0;
    if (State == Phase::Drive && StuckFor > StuckSeconds) {
        State = Phase::BackOut;
        BackingFor = StuckFor = 0;
        BackedFrom = Along;
        ++BackOutCount;
        SetGear(GearPosition::Reverse);
        return;
    }
    Pedals(truck, wanted, slope, steer);
}

// Backs out for a few seconds, turning the nose towards the way on, then drives on. Stuck on a
// steep climb, it backs further, down to a gentler slope, for a run-up.
void RouteDriver::BackOut(TruckController& truck) {
    BackingFor += engine::Time::DeltaTime();
    engine::Vector3 position = GetTransform().Position();
    if (!Route.Empty()) Along = Route.Locate(position, Along);
    bool climb = !Route.Empty() && Route.SlopeAt(Along) > RunUpSlope && BackedFrom - Along < RunUpMetres;
    if (BackingFor > (climb ? RunUpSeconds : BackOutSeconds)) {
        SetGear(GearPosition::Drive);
        State = Phase::Drive;
        return;
    }
    engine::Vector3 target = Route.Empty() ? position : Route.PointAt(Along + 8);
    float back = -truck.SpeedKmh();
    Controls(truck, back < 5.0f ? 0.5f : 0.0f, back > 8.0f ? 0.4f : 0.0f, -Steering(truck, target));
}

// Pure pursuit steers the rear axles' middle towards the target over the wheelbase.
void RouteDriver::MeasureAxles(TruckController& truck) {
    float front = 0, rear = 0;
    int fronts = 0, rears = 0;
    for (const AxleSettings& axle : truck.Settings.Axles) {
        (axle.Steered ? front : rear) += axle.Z;
        ++(axle.Steered ? fronts : rears);
    }
    FrontAxle = fronts ? front / static_cast<float>(fronts) : 2.0f;
    RearAxle = rears ? rear / static_cast<float>(rears) : -2.0f;
}

// Pure pursuit backwards: the rear axles lead, so the arc through the target is steered the
// other way.
float RouteDriver::ReverseSteering(TruckController& truck, engine::Vector3 target) const {
    const engine::Transform& t = GetTransform();
    const engine::Vector3 forward = t.Forward();
    const engine::Vector3 rear = t.Position() + forward * RearAxle;
    const float alpha = TurnTo(-forward, target - rear) / RadToDeg;
    const float distance = std::max(Flat(target - rear), 1.0f);
    float angle = -std::atan(2 * (FrontAxle - RearAxle) * std::sin(alpha) / distance) * RadToDeg;
    if (std::fabs(alpha) > 1.5f) angle = std::copysign(90.0f, -alpha);
    return std::clamp(angle / std::max(truck.SteerLock(truck.SpeedKmh()), 1.0f), -1.0f, 1.0f);
}

// Pure pursuit from the rear axles: the steering angle whose arc passes through the target,
// over the truck's lock at this speed.
float RouteDriver::Steering(TruckController& truck, engine::Vector3 target) const {
    const engine::Transform& t = GetTransform();
    engine::Vector3 forward = t.Forward();
    engine::Vector3 rear = t.Position() + forward * RearAxle;
    float alpha = TurnTo(forward, target - rear) / RadToDeg;
    float distance = std::max(Flat(target - rear), 1.0f);
    float angle = std::atan(2 * (FrontAxle - RearAxle) * std::sin(alpha) / distance) * RadToDeg;
    if (std::fabs(alpha) > 1.5f) angle = std::copysign(90.0f, alpha); // behind: full lock
    return std::clamp(angle / std::max(truck.SteerLock(truck.SpeedKmh()), 1.0f), -1.0f, 1.0f);
}

// Throttle to the speed wanted, with more on a climb; brake when too fast.
void RouteDriver::Pedals(TruckController& truck, float wanted, float slope, float steer) {
    if (wanted <= 0) {
        Controls(truck, 0, 1, steer);
        return;
    }
    float error = wanted - truck.SpeedKmh();
    // A little over the speed the truck coasts; at a crawl only a very little.
    if (error > -std::min(2.0f, 0.25f * wanted))
        Controls(truck, std::clamp(0.1f + 0.12f * error + 2.0f * std::max(slope, 0.0f), 0.0f, 1.0f), 0,
                 steer);
    else
        Controls(truck, 0, std::clamp(-error * (wanted < 5.0f ? 0.4f : 0.08f), 0.0f, 1.0f), steer);
}

// Metres left before the truck must stand at a closed gate ahead: inside the gate's zone, just
// short of the door, until it has swung open. Far more than any stop when there is none.
float RouteDriver::GateAhead(engine::Vector3 position, engine::Vector3 forward) const {
    float room = 1e6f;
    for (engine::Animator* gate : GetWorld().FindObjectsOfType<engine::Animator>()) {
        engine::Vector3 to = gate->GetTransform().Position() - position;
        float ahead = to.x * forward.x + to.z * forward.z;
        float aside = std::fabs(to.x * forward.z - to.z * forward.x);
        if (ahead < 0 || aside > 8 || Flat(to) > GateSight || gate->Progress("GateOpen") >= 0.98f) continue;
        // Short of the stop, slow down towards it; past it, creep on into the zone, never
        // touching the door.
        room = std::min(room, ahead > 8.0f ? (ahead - 8.0f) : ahead > 6.0f ? 1.5f : 0.0f);
    }
    return room;
}

} // namespace game
