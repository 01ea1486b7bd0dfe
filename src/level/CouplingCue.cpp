/*
 * Guides the driver in backing the truck up to a trailer. Each Update finds the truck, its hitch
 * and the trailer's coupling point, turns the chase camera, then either measures the two points
 * and passes the reading to Show or hides the gauge. Show turns the reading into texts, colours, a
 * bar marker and the guide on the ground. Once the trailer is attached, a timed message takes the
 * gauge's place. Flags kept from the previous frame make the sound and the message start on a
 * change, not on every frame.
 */
#include "level/CouplingCue.h"

#include "level/CouplingGuide.h"
#include "level/GamePlay.h"
#include "level/TrailerAttach.h"
#include "level/TrailerAttachPoint.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vehicles/ChaseCamera.h"
#include "vehicles/Drivetrain.h"
#include "vehicles/TruckController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

const engine::Color OffLine{1.0f, 0.72f, 0.15f, 1};
const engine::Color OnLine{0.45f, 1.0f, 0.8f, 1};
const engine::Color Plate{0, 0, 0, 0.75f};
const engine::Color ReadyPlate{0.2f, 0.65f, 0.3f, 0.92f};
const engine::Color White{1, 1, 1, 1};

// One decimal is kept, so 2.34 reads "2.3 m".
std::string Metres(float metres) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f m", static_cast<double>(metres));
    return text;
}

// The text is compared first, because this runs every frame and the words seldom change; a missing
// label is simply skipped.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text, engine::Color colour) {
    if (!label) return;
    if (label->GetText() != text) label->SetText(text);
    label->Color = colour;
}

// The ground under a coupling point: its height on its vehicle brought down to the vehicle's
// own ground level (the vehicle's origin sits between its wheels' contacts).
engine::Vector3 GroundUnder(const engine::Transform& point) {
    const engine::Transform* vehicle = point.Parent();
    if (!vehicle) return point.Position();
    const engine::Vector3 local = point.LocalPosition;
    return vehicle->TransformPoint({local.x, 0, local.z});
}

} // namespace

bool CouplingCue::IsReady(const CouplingReading& reading) const {
    // The distance is signed and has no lower limit here, so a lined-up hitch slightly past the
    // point still counts as ready.
    return reading.LinedUp && reading.Distance <= ReadyDistance;
}

bool CouplingCue::IsCrooked(const CouplingReading& reading) const {
    // Near enough lengthwise and sideways, on either side of the point, so the angle is what
    // remains to be corrected.
    return !reading.LinedUp && std::fabs(reading.Distance) <= ReadyDistance &&
           std::fabs(reading.Sideways) <= ReachSideways && std::fabs(reading.Angle) > AngleTolerance;
}

std::string CouplingCue::Hint(const CouplingReading& reading, bool reversing) const {
    // The order of these tests is the priority. A crooked truck that is reversing and slightly
    // past the point is told to straighten up, not to pull forward.
    if (reversing && IsCrooked(reading)) return "Straighten up";
    if (reading.Distance < 0 && !reading.LinedUp) return "Pull forward";
    // Comes before the ready test, so even a perfectly placed truck is told to select reverse
    // first.
    if (!reversing) return "Shift to R";
    if (IsReady(reading)) return "Ready to couple";
    if (reading.LinedUp) return "Straight back";
    return reading.Sideways > 0 ? "Steer right \u25B6" : "\u25C0 Steer left";
}

void CouplingCue::Update() {
    const Pair pair = Find();
    // WasAttached lets this branch run once; Watch sets it for a truck that is already coupled,
    // which therefore gets no message.
    if (pair.Truck && pair.Truck->IsTrailerAttached && !WasAttached) {
        WasAttached = true;
        HideGauge();
        FaceTheTrailer(pair, false); // towing: the view from behind again
        ShowCoupled();
        return;
    }
    const bool uncoupled = pair.Truck && pair.Hitch && pair.Point && !pair.Truck->IsTrailerAttached &&
                           pair.Hitch->GetGameObject().ActiveInHierarchy();
    // Being near implies that truck, hitch and point all exist, which is what allows the lines
    // below to use them unchecked.
    const bool near =
        uncoupled && engine::Vector3::Distance(pair.Hitch->GetTransform().Position(),
                                               pair.Point->GetTransform().Position()) <= ShowDistance;
    // Called before the engine test, so the camera also turns for a truck with its engine off, and
    // looks ahead again once the trailer is out of range.
    FaceTheTrailer(pair, near);
    if (!near || !pair.Truck->IsEngineOn) return HideGauge();
    const engine::Transform& hitch = pair.Hitch->GetTransform();
    const engine::Transform& point = pair.Point->GetTransform();
    auto* box = pair.Point->GetGameObject().GetComponent<engine::BoxCollider>();
    // A coupling point without a box collider is measured with this small default box, centred on
    // the point.
    const engine::Vector3 size = box ? box->Size : engine::Vector3{0.3f, 0.3f, 0.3f};
    Show(pair, CouplingReading::Measure(hitch, point, size, box ? box->Center : engine::Vector3{}));
}

CouplingCue::Pair CouplingCue::Find() {
    Pair pair;
    GamePlay* truck = GamePlay::Instance.Get();
    if (!truck) return pair;
    // A different active truck restarts the tracking, so the hitch and the attached state never
    // belong to the previous one.
    if (truck != Watched.Get()) Watch(*truck);
    pair.Truck = truck;
    pair.Hitch = WatchedHitch.Get();
    TrailerAttachPoint* point = TrailerAttachPoint::Instance.Get();
    // An inactive coupling point counts as none, which keeps the gauge hidden.
    if (point && point->GetGameObject().ActiveInHierarchy()) pair.Point = point;
    return pair;
}

// A truck seen for the first time: its coupling point, and whether it is already coupled (then
// there is nothing to announce).
void CouplingCue::Watch(GamePlay& truck) {
    Watched = &truck;
    WatchedHitch = truck.GetGameObject().GetComponentInChildren<TrailerAttach>(true);
    WasAttached = truck.IsTrailerAttached;
}

void CouplingCue::Show(const Pair& pair, const CouplingReading& reading) {
    Showing = true;
    Last = reading;
    // The instruction's few seconds first: both in the same part of the screen would read as neither.
    const bool gauge = !(Instruction && Instruction->ActiveInHierarchy());
    if (CouplingPanel && CouplingPanel->ActiveSelf() != gauge) CouplingPanel->SetActive(gauge);
    const bool ready = IsReady(reading);
    // Plays only on the change to ready. While the instruction covers the gauge, readiness is not
    // recorded, so the sound waits until the gauge can be seen.
    if (ready && gauge && !WasReady && ReadySound) ReadySound->Play();
    WasReady = ready && gauge;
    const engine::Color advice = ready ? White : (reading.LinedUp ? OnLine : OffLine);
    // Past the point the distance is negative; -0.3 is shown as "0.0 m".
    SetText(DistanceText, Metres(std::max(0.0f, reading.Distance)), White);
    const TruckController* driver = pair.Truck->Truck();
    // Neutral does not count as reversing here, so the hint still asks for R.
    const bool reversing = driver && driver->CurrentGear() == Drivetrain::ReverseGear && !driver->NeutralGear;
    SetText(HintText, Hint(reading, reversing), advice);
    char detail[64];
    std::snprintf(detail, sizeof detail, "Sideways %.1f m    Angle %d\u00B0",
                  static_cast<double>(std::fabs(reading.Sideways)),
                  static_cast<int>(std::lround(std::fabs(reading.Angle))));
    SetText(DetailText, detail, White);
    if (PanelPlate) PanelPlate->Color = ready ? ReadyPlate : Plate;
    if (BarMarker) {
        BarMarker->Color = reading.LinedUp ? White : OffLine;
        // The bar shows the trailer where the view shows it: mirrored while the camera looks back.
        const float side = LooksBack() ? -reading.Sideways : reading.Sideways;
        // The marker moves in proportion and stops at the bar's ends: a side of half BarRange puts
        // it at half BarHalfWidth, and twice BarRange at the full width. Its height is kept.
        if (engine::RectTransform* rect = BarMarker->GetRectTransform())
            rect->SetAnchoredPosition(
                {std::clamp(side / BarRange, -1.0f, 1.0f) * BarHalfWidth, rect->AnchoredPosition().y});
    }
    if (Guide)
        Guide->Show(GroundUnder(pair.Hitch->GetTransform()), GroundUnder(pair.Point->GetTransform()),
                    reading.LinedUp);
}

// From behind, a trailer parked just behind the truck fills the view: the chase camera looks
// back at it while the truck near it stands or reverses, and ahead once the truck drives off.
void CouplingCue::FaceTheTrailer(const Pair& pair, bool near) {
    if (!DrivingCamera) return;
    // Out of range there is no driver to ask, so both tests below are false and the camera looks
    // ahead.
    const TruckController* driver = near ? pair.Truck->Truck() : nullptr;
    const bool reversing = driver && driver->CurrentGear() == Drivetrain::ReverseGear;
    const bool standing = driver && std::fabs(driver->SpeedKmh()) < StandingKmh;
    DrivingCamera->LookBack = reversing || standing;
}

bool CouplingCue::LooksBack() const {
    return DrivingCamera && DrivingCamera->LookBack && DrivingCamera->GetGameObject().ActiveInHierarchy();
}

void CouplingCue::HideGauge() {
    // Makes repeated calls cheap, as Update comes here on every frame without a gauge.
    if (!Showing) return;
    Showing = false;
    // Cleared so that the ready sound can play again when the gauge returns.
    WasReady = false;
    if (CouplingPanel) CouplingPanel->SetActive(false);
    if (Guide) Guide->Hide();
}

void CouplingCue::OnDisable() {
    HideGauge();
    // Update no longer runs to turn the view forward, so it is done here.
    if (DrivingCamera) DrivingCamera->LookBack = false;
}

void CouplingCue::ShowCoupled() {
    if (!CoupledPanel) return;
    CoupledPanel->SetActive(true);
    // Ends an earlier message's wait, which would otherwise hide the panel too early for the new
    // one.
    StopSequence(Message);
    Message = StartSequence(CoupledMessage());
}

engine::Sequence CouplingCue::CoupledMessage() {
    co_await engine::WaitForSeconds(CoupledSeconds);
    if (CoupledPanel) CoupledPanel->SetActive(false);
}

} // namespace game
