/*
 * Ties a drive to two counters, physics steps and frames, so that it can be repeated. Install
 * connects the world's controls, clicks, dashboard and gear lever to the recorder. After Begin, a
 * recording appends what they report to the tape, stamped with the current counter, while playback
 * moves two cursors forward through the same lists. Playback needs NextFrame called before each
 * frame; the world's step and frame callbacks advance the counters in both modes.
 */
#include "replay/DrivingRecorder.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClickWatch.h"
#include "replay/StateHash.h"
#include "vehicles/ControlsTap.h"

namespace game {

using namespace engine;

namespace {

// Perform walks this list to turn a taped name back into a button, so a button left out here can
// be recorded but not replayed.
constexpr DashboardButton DashboardButtons[] = {
    DashboardButton::StartEngine,  DashboardButton::LeftIndicator, DashboardButton::RightIndicator,
    DashboardButton::HazardLights, DashboardButton::Headlights,    DashboardButton::Camera};
}

// These strings are stored on tapes; after renaming one, presses on older tapes match no button
// and do nothing.
const char* DashboardName(DashboardButton button) {
    switch (button) {
    case DashboardButton::StartEngine:
        return "StartEngine";
    case DashboardButton::LeftIndicator:
        return "LeftIndicator";
    case DashboardButton::RightIndicator:
        return "RightIndicator";
    case DashboardButton::HazardLights:
        return "HazardLights";
    case DashboardButton::Headlights:
        return "Headlights";
    case DashboardButton::Camera:
        return "Camera";
    }
    // Reached only by a value without a case, whose presses would then be taped as StartEngine.
    return "StartEngine";
}

DrivingRecorder& DrivingRecorder::Install(World& world, Mode mode) {
    DrivingRecorder& recorder = world.AddSystem(std::make_unique<DrivingRecorder>(world, mode));
    world.Provide(std::make_shared<ControlsTap>(
        ControlsTap{[&recorder](const std::string& truck, const VehicleControls& read) {
            return recorder.Controls(truck, read);
        }}));
    world.Provide(std::make_shared<ClickWatch>(
        ClickWatch{[&recorder](const std::string& button) { recorder.Pressed(button); },
                   [&recorder] { recorder.PressEnded(); }}));
    // The input service must already be in the world, otherwise dashboard and gear go unreported.
    // The hooks hold a reference to the recorder, which must outlive them.
    if (auto* input = world.FindService<MobileInput>()) {
        input->OnPress = [&recorder](DashboardButton button, bool done) {
            if (done)
                recorder.PressEnded();
            else
                recorder.Dashboard(button);
        };
        input->Gear.OnSet = [&recorder](float value) { recorder.GearMoved(value); };
    }
    return recorder;
}

DrivingRecorder* DrivingRecorder::Find(const World& world) {
    return world.FindSystem<DrivingRecorder>();
}

void DrivingRecorder::Begin(std::uint32_t seed, std::vector<std::pair<std::string, int>> setup) {
    // A second call or the wrong mode is ignored. Step and Frame need no reset, as they do not
    // count before Begun is set.
    if (Begun || M != Mode::Record) return;
    T = {};
    T.Seed = seed;
    T.Setup = std::move(setup);
    W.Rng.Seed(seed);
    // Leftover time could fit an extra physics step into an early frame, and playback would drift
    // from the recording.
    W.Time.Accumulator = 0;
    Begun = true;
}

void DrivingRecorder::Begin(DrivingTape tape) {
    if (Begun || M != Mode::Play) return;
    T = std::move(tape);
    W.Rng.Seed(T.Seed);
    W.Time.Accumulator = 0;
    Begun = true;
}

VehicleControls DrivingRecorder::Controls(const std::string& truck, const VehicleControls& read) {
    if (!Begun) return read;
    if (M == Mode::Record) {
        // Idle reads are left off the tape, and playback answers a missing entry with default
        // controls. Digital steering at 0 is still written, since the flag itself differs.
        bool idle = read.Throttle == 0 && read.Brake == 0 && read.Steer == 0 && !read.Handbrake &&
                    !read.SteerIsDigital;
        if (!idle) T.Controls.push_back({Step, truck, read});
        return read;
    }
    // The cursor waits at the first entry of this step, for every truck that asks.
    while (NextControls < T.Controls.size() && T.Controls[NextControls].Step < Step)
        ++NextControls;
    // Searches without moving the cursor. With entries for step 7 from trucks A and B, the cursor
    // stays on A's while B's is found one further on.
    for (size_t i = NextControls; i < T.Controls.size() && T.Controls[i].Step == Step; ++i)
        if (T.Controls[i].Truck == truck) return T.Controls[i].Controls;
    return {};
}

void DrivingRecorder::Take(TapeEvent::Kind kind, std::string name, float value) {
    bool nested = Pressing > 0;
    // Counted even when nothing is being recorded, so that the matching PressEnded balances. A
    // gear move has no end report and is not counted.
    if (kind != TapeEvent::Kind::Gear) ++Pressing;
    if (!Recording() || nested) return;
    bool inStep = W.Time.InFixedStep;
    T.Events.push_back({kind, inStep, inStep ? Step : Frame, std::move(name), value});
}

void DrivingRecorder::Pressed(const std::string& button) {
    Take(TapeEvent::Kind::Press, button);
}
// Needs a PressEnded afterwards just as a click does; without it, later events would count as
// nested and be lost.
void DrivingRecorder::Called(const std::string& button) {
    Take(TapeEvent::Kind::Call, button);
}
void DrivingRecorder::Dashboard(DashboardButton button) {
    Take(TapeEvent::Kind::Dashboard, DashboardName(button));
}
void DrivingRecorder::PressEnded() {
    if (Pressing > 0) --Pressing;
}
void DrivingRecorder::GearMoved(float value) {
    Take(TapeEvent::Kind::Gear, {}, value);
}

float DrivingRecorder::NextFrame() {
    if (M != Mode::Play || !Begun || Finished()) return 0;
    PerformDue(false);
    // Frame advances only in LateFrame, so calling this twice within one frame returns the same
    // length.
    return T.FrameSeconds[static_cast<size_t>(Frame)];
}

// The events stand in the order they were taken, so the ones due now lead: in a physics step
// those of this step, before a frame those stamped with it.
void DrivingRecorder::PerformDue(bool inStep) {
    while (NextEvent < T.Events.size()) {
        const TapeEvent& next = T.Events[NextEvent];
        // An event stamped with step 12 waits while Step is 12 until the call made inside that
        // step; before a frame, only earlier steps are due. Stopping at the first event not yet
        // due keeps the taped order.
        bool due = next.InStep ? next.At < Step || (inStep && next.At == Step) : next.At <= Frame;
        if (!due) break;
        Perform(next);
        ++NextEvent;
    }
}

void DrivingRecorder::Perform(const TapeEvent& event) {
    auto* input = W.FindService<MobileInput>();
    switch (event.What) {
    case TapeEvent::Kind::Press: {
        GameObject* object = W.Find(event.Name);
        auto* button = object ? object->GetComponent<Button>() : nullptr;
        // A refused click is reported and passed over, not tried again.
        if (!button || !button->Click())
            Log::Warning("the recorded drive pressed '" + event.Name + "', which cannot be pressed now");
        break;
    }
    case TapeEvent::Kind::Call: {
        // Inactive objects are searched too, because this handler was called without a click.
        GameObject* object = W.FindIncludingInactive(event.Name);
        if (auto* button = object ? object->GetComponent<Button>() : nullptr)
            button->OnClick.Invoke();
        else
            Log::Warning("the recorded drive used '" + event.Name + "', which this scene does not have");
        break;
    }
    case TapeEvent::Kind::Dashboard:
        for (DashboardButton button : DashboardButtons)
            if (input && event.Name == DashboardName(button)) input->Press(button);
        break;
    case TapeEvent::Kind::Gear:
        if (input) input->Gear.SetValue(event.Value);
        break;
    }
}

// A step's presses are made where a driver added to the level makes them: after the level's
// own components have read their controls, before the physics step.
void DrivingRecorder::FixedUpdatesDone() {
    if (M == Mode::Play && Begun) PerformDue(true);
}

void DrivingRecorder::FixedStep(float) {
    // Advances last, so controls and presses from the same step share one number.
    if (Begun) ++Step;
}

void DrivingRecorder::LateFrame() {
    if (!Begun) return;
    // Stored before Frame goes up, so frame 0's length lies at index 0, where NextFrame looks for
    // it.
    if (M == Mode::Record) T.FrameSeconds.push_back(W.Time.UnscaledDeltaTime);
    ++Frame;
}

DrivingTape DrivingRecorder::Finish() const {
    // Closes a copy, so recording can continue and Finish can be called again later.
    DrivingTape tape = T;
    tape.Steps = Step;
    tape.EndHash = StateHashText(W);
    return tape;
}

} // namespace game
