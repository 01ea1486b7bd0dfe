/*
 * Works out, on each late update, which step of the level the player is at and turns it into words
 * and an arrow. LateUpdate drives it: CurrentStep reads the state of LevelManager, GamePlay and
 * the truck, Lever reduces the gearbox to -1, 0 or 1, and HintFor picks the sentence for that pair
 * and the last input used. PlaceArrow then asks Target for a point and hangs the arrow between it
 * and the truck. The step is derived afresh each time and not stored, so the hints follow the
 * scene even when the player goes back a step.
 */
#include "level/LevelGuide.h"

#include "level/FirstPerson.h"
#include "level/GamePlay.h"
#include "level/LevelManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"
#include "vehicles/TruckController.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using engine::InputKind;

// An unset reference counts as off, and so does an object whose parent is hidden.
bool IsOn(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

// Runs for the labels on each update, so the text is set only when it differs from what the label
// already shows.
void Say(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label && label->GetText() != text) label->SetText(text);
}

std::string OnFootHint(InputKind input) {
    switch (input) {
    case InputKind::Keyboard:
        return "Walk to your truck: W A S D, mouse to look (Esc frees the mouse for SKIP)";
    case InputKind::Gamepad:
        return "Walk to your truck: left stick to walk, right stick to look";
    case InputKind::Touch:
        break;
    }
    return "Walk to your truck, or tap SKIP";
}

// The callers handle touch before they get here and pass an empty touch word, since their touch
// sentences are worded differently as a whole.
std::string Key(InputKind input, const char* key, const char* pad, const char* touch) {
    return input == InputKind::Keyboard ? key : input == InputKind::Gamepad ? pad : touch;
}

} // namespace

// The lever comes before the pedal: with a keyboard, Driving at lever 0 gives "Press F to move the
// lever towards D (drive)", and only at lever 1 does it become "Hold W to drive, S to brake".
std::string LevelGuide::HintFor(Step step, int lever, InputKind input) {
    const bool touch = input == InputKind::Touch;
    switch (step) {
    case Step::OnFoot:
        return OnFootHint(input);
    case Step::AtTheDoor:
        return touch ? "Tap ENTER to get in" : "Press " + Key(input, "E", "Y", "") + " to get in";
    case Step::EngineOff:
        return touch ? "Tap START to start the engine"
                     : "Press " + Key(input, "E", "Y", "") + " to start the engine";
    case Step::Coupling:
        if (lever != -1)
            return touch ? "Slide the lever down to R to reverse"
                         : "Press " + Key(input, "R", "LB", "") + " to move the lever towards R (reverse)";
        return touch ? "Hold GAS to back onto the trailer: follow the arrow"
                     : "Hold " + Key(input, "W", "RT", "") + " to back onto the trailer: follow the arrow";
    case Step::ChoosingCargo:
        return touch                         ? "Tap a cargo to load it"
               : input == InputKind::Gamepad ? "Choose a cargo to load: d-pad, then A"
                                             : "Choose a cargo to load: arrows, then Enter (or click one)";
    case Step::LoadingCargo:
        return "Loading the cargo...";
    case Step::Driving:
        if (lever != 1)
            return touch ? "Slide the lever up to D to drive"
                         : "Press " + Key(input, "F", "RB", "") + " to move the lever towards D (drive)";
        return touch ? "Hold GAS to drive, BRAKE to slow. Follow the arrow"
                     : "Hold " + Key(input, "W", "RT", "") + " to drive, " + Key(input, "S", "LT", "") +
                           " to brake. Follow the arrow";
    }
    return "";
}

std::string LevelGuide::SpeedText(float kmh, int lever) {
    // The sign is dropped before rounding, so reversing at -3.6 with the lever at -1 reads "4 km/h
    // R".
    int whole = static_cast<int>(std::lround(std::fabs(kmh)));
    const char* letter = lever < 0 ? "R" : lever == 0 ? "N" : "D";
    return std::to_string(whole) + " km/h  " + letter;
}

// The order of the checks is their priority. On foot comes first because it holds whatever the
// truck is doing, then a stopped engine, then the open cargo panels and loading, and coupling only
// when none of these applies.
LevelGuide::Step LevelGuide::CurrentStep() const {
    LevelManager* level = LevelManager::Instance.Get();
    if (level && IsOn(level->FirstPersonCharacter)) {
        auto* onFoot = level->FirstPersonCharacter->GetComponent<FirstPerson>();
        return onFoot && IsOn(onFoot->EnterButton) ? Step::AtTheDoor : Step::OnFoot;
    }
    GamePlay* play = GamePlay::Instance.Get();
    TruckController* truck = play ? play->Truck() : nullptr;
    if (!truck || !truck->IsEngineRunning()) return Step::EngineOff;
    for (const auto& panel : CargoPanels)
        if (IsOn(panel)) return Step::ChoosingCargo;
    if (IsOn(LoadingCargoPanel)) return Step::LoadingCargo;
    if (GamePlay::SelectedTruckPullsTrailer() && !play->IsTrailerAttached) return Step::Coupling;
    return Step::Driving;
}

int LevelGuide::Lever() const {
    GamePlay* play = GamePlay::Instance.Get();
    TruckController* truck = play ? play->Truck() : nullptr;
    // Without a truck the lever counts as in drive, so no hint asks for a gear change.
    if (!truck) return 1;
    // Neutral is a flag of its own on the truck and overrides the sign of the current gear.
    if (truck->NeutralGear) return 0;
    return truck->CurrentGear() < 0 ? -1 : 1;
}

bool LevelGuide::Target(engine::Vector3& target) const {
    GamePlay* play = GamePlay::Instance.Get();
    LevelManager* level = LevelManager::Instance.Get();
    TruckController* truck = play ? play->Truck() : nullptr;
    if (!truck || !level) return false;
    engine::Vector3 at = truck->GetTransform().Position();
    if (GamePlay::SelectedTruckPullsTrailer() && !play->IsTrailerAttached) {
        int index = level->SelectedTrailer;
        // An index outside the list, such as the 3 that stands for no trailer, leaves the arrow
        // without a target.
        if (index < 0 || index >= static_cast<int>(level->Trailers.size()) || !level->Trailers[index])
            return false;
        target = level->Trailers[index]->GetTransform().Position();
        return true;
    }
    const std::vector<engine::Vector3>& route = level->Route;
    if (route.empty()) return false;
    size_t nearest = 0;
    float best = 1e30f;
    for (size_t i = 0; i < route.size(); ++i) {
        engine::Vector3 d = route[i] - at;
        // Squared distances order the points just as real ones do, without a square root. The
        // strict comparison keeps the earlier of two equally near points.
        float squared = engine::Vector3::Dot(d, d);
        if (squared < best) best = squared, nearest = i;
    }
    // Walks on from the nearest point until one is far enough away or the route ends. With points
    // 10 m apart on a straight line and the truck on point 2, the distances run 0, 10, 20, so
    // point 4 is chosen.
    size_t next = nearest;
    while (next + 1 < route.size() && (route[next] - at).Length() < LookAheadMetres)
        ++next;
    target = route[next];
    return true;
}

void LevelGuide::PlaceArrow() {
    engine::Vector3 target;
    GamePlay* play = GamePlay::Instance.Get();
    TruckController* truck = play ? play->Truck() : nullptr;
    Step step = CurrentStep();
    // Target runs only when there is a truck, and a true result therefore means both the truck and
    // the target can be used below.
    bool show = truck && Target(target) && step != Step::OnFoot && step != Step::AtTheDoor;
    if (!RouteArrow) return;
    RouteArrow->SetActive(show);
    if (!show) return;
    // It floats a little way towards the target, over the road ahead, where the chase camera
    // sees it from above and behind as the arrow it is.
    engine::Vector3 at = truck->GetTransform().Position();
    engine::Vector3 towards{target.x - at.x, 0, target.z - at.z};
    float distance = towards.Length();
    // Scales the flat direction to the smaller of AheadMetres and half the distance: 12 m for a
    // target 100 m away, 5 m for one 10 m away. Under 0.1 m the division is skipped and the arrow
    // stays straight above the truck.
    if (distance > 0.1f) towards = towards * (std::min(AheadMetres, distance * 0.5f) / distance);
    engine::Vector3 over = at + towards + engine::Vector3{0, ArrowHeight, 0};
    engine::Transform& arrow = RouteArrow->GetTransform();
    arrow.SetPosition(over);
    // Raising the target to the arrow's own height keeps the arrow level on slopes. When the two
    // points almost coincide there is no direction to look in, so the last rotation stays.
    target.y = over.y;
    if (engine::Vector3::Distance(target, over) > 0.1f) arrow.LookAt(target);
}

void LevelGuide::LateUpdate() {
    auto* ui = GetWorld().FindService<engine::UiSystem>();
    // With no UI service the hints fall back to the touch wording.
    InputKind input = ui ? ui->LastInputKind() : InputKind::Touch;
    Step step = CurrentStep();
    int lever = Lever();
    if (step == Step::OnFoot) Say(OnFootLabel, HintFor(step, lever, input));
    if (step == Step::AtTheDoor) Say(DoorLabel, HintFor(step, lever, input));
    if (step == Step::ChoosingCargo)
        for (const auto& label : CargoHintLabels)
            Say(label, HintFor(step, lever, input));
    // The guide line gets the hint at every step, also when a label nearer to the action shows the
    // same words.
    Say(GuideLabel, HintFor(step, lever, input));
    GamePlay* play = GamePlay::Instance.Get();
    if (TruckController* truck = play ? play->Truck() : nullptr)
        Say(SpeedLabel, SpeedText(truck->SpeedKmh(), lever));
    PlaceArrow();
}

} // namespace game
