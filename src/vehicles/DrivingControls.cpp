#include "vehicles/DrivingControls.h"

#include "platform/engine/World.h"
#include "platform/scene/SceneParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vehicles/GearSliderWidget.h"
#include "vehicles/MobileInput.h"
#include "vehicles/SteeringWheelWidget.h"

namespace game {

using namespace engine;
namespace {

// A control anchored at a corner of the screen, offset from it in canvas units.
GameObject& Widget(World& world, Transform& parent, const std::string& name, Vector2 anchor, Vector2 at,
                   Vector2 size, Color colour) {
    GameObject& object = SceneParts::UiRect(world, name, parent, anchor, at, size).GetGameObject();
    auto& image = object.AddComponent<Image>();
    image.Color = colour;
    image.CornerRadius = std::min(size.x, size.y) * 0.2f;
    return object;
}

// A label drawn over a control (or beside it, with an offset), which lets the pointer through.
void Caption(World& world, Transform& control, const std::string& text, float fontSize, Vector2 offset = {}) {
    RectTransform& rect = SceneParts::UiFill(world, control.GetGameObject().Name + "Caption", control);
    rect.SetAnchoredPosition(offset);
    auto& label = rect.GetGameObject().AddComponent<Text>(text);
    label.FontSize = fontSize;
    label.Bold = true;
    label.Color = {1, 1, 1, 0.95f};
}

// A control that acts while a finger is on it: pointer down presses the pedal, up or a slide
// off releases it, a slide on from the screen around presses it again.
GameObject& Pedal(World& world, Transform& parent, const std::string& name, Vector2 anchor, Vector2 at,
                  Vector2 size, Color colour, PedalButton MobileInput::*pedal) {
    GameObject& object = Widget(world, parent, name, anchor, at, size, colour);
    auto& events = object.AddComponent<PointerEvents>();
    events.HeldOnlyWhileOver = true;
    World* w = &world;
    events.OnPointerDown.AddListener([w, pedal] {
        if (auto* input = w->FindService<MobileInput>()) (input->*pedal).PointerDown();
    });
    events.OnPointerUp.AddListener([w, pedal] {
        if (auto* input = w->FindService<MobileInput>()) (input->*pedal).PointerUp();
    });
    return object;
}

// A letter beside the gear lever on a dark disc, readable over snow as over night. The disc
// is the mark the level shows and hides ("GearCaption"), the letter inside it.
void GearMark(World& world, GameObject& gear, const std::string& letter, Vector2 offset) {
    GameObject& disc = Widget(world, gear.GetTransform(), "GearCaption", {0.5f, 0.5f}, offset, {60, 60},
                              {0.08f, 0.09f, 0.11f, 0.6f});
    auto* image = disc.GetComponent<Image>();
    image->CornerRadius = 30;
    image->RaycastTarget = false;
    Caption(world, disc.GetTransform(), letter, 40);
}

// A round wheel drawn on the control: rim, face, spokes, hub and the mark at the top of the rim
// that goes round as the wheel turns (SteeringWheelWidget moves it). Touches go to the control.
void WheelFace(World& world, GameObject& wheel) {
    wheel.GetComponent<Image>()->CornerRadius = 200;
    Transform& at = wheel.GetTransform();
    const Color rim{0.12f, 0.13f, 0.15f, 0.9f}, face{0.42f, 0.45f, 0.5f, 0.8f};
    auto part = [&](const char* name, Vector2 offset, Vector2 size, Color colour) {
        GameObject& piece = Widget(world, at, name, {0.5f, 0.5f}, offset, size, colour);
        auto* image = piece.GetComponent<Image>();
        image->CornerRadius = std::min(size.x, size.y) * 0.5f;
        image->RaycastTarget = false;
    };
    part("WheelFace", {}, {300, 300}, face);
    part("WheelSpokes", {}, {300, 44}, rim);
    part("WheelLowerSpoke", {0, -75}, {44, 150}, rim);
    part("WheelHub", {}, {120, 120}, rim);
    part(SteeringWheelWidget::MarkName, {0, SteeringWheelWidget::MarkRadius}, {46, 46}, {1, 0.8f, 0.2f, 1});
}

void Dashboard(World& world, Transform& parent, const std::string& name, float x, Color colour,
               DashboardButton button, const std::string& caption, float captionSize = 40) {
    GameObject& object = Widget(world, parent, name, {0.5f, 1}, {x, -70}, {110, 90}, colour);
    World* w = &world;
    object.AddComponent<Button>().OnClick.AddListener([w, button] {
        if (auto* input = w->FindService<MobileInput>()) input->Press(button);
    });
    GameObject& glow =
        Widget(world, object.GetTransform(), "Glow", {0.5f, 0.5f}, {}, {120, 100}, {1, 0.8f, 0.2f, 0.5f});
    glow.GetComponent<Image>()->RaycastTarget = false;
    glow.SetActive(false);
    Caption(world, object.GetTransform(), caption, captionSize);
}

} // namespace

DrivingControls& DrivingControls::Build(World& world, Transform& canvas) {
    GameObject& root = SceneParts::UiFill(world, "DrivingControls", canvas).GetGameObject();
    auto& controls = root.AddComponent<DrivingControls>();
    Transform& r = root.GetTransform();
    const Color green{0.2f, 0.75f, 0.3f, 0.85f}, red{0.85f, 0.2f, 0.2f, 0.85f},
        grey{0.2f, 0.22f, 0.25f, 0.75f};
    Caption(world,
            Pedal(world, r, "Gas", {1, 0}, {-160, 190}, {200, 300}, green, &MobileInput::Gas).GetTransform(),
            "GAS", 52);
    Caption(
        world,
        Pedal(world, r, "Brake", {1, 0}, {-400, 150}, {200, 220}, red, &MobileInput::Brake).GetTransform(),
        "BRAKE", 44);
    controls.LeftButton =
        &Pedal(world, r, "LeftButton", {0, 0}, {140, 150}, {200, 200}, grey, &MobileInput::LeftArrow);
    controls.RightButton =
        &Pedal(world, r, "RightButton", {0, 0}, {380, 150}, {200, 200}, grey, &MobileInput::RightArrow);
    Caption(world, controls.LeftButton->GetTransform(), "\u25C0", 96);
    Caption(world, controls.RightButton->GetTransform(), "\u25B6", 96);
    GameObject& wheel = Widget(world, r, "Steering", {0, 0}, {280, 260}, {400, 400}, grey);
    WheelFace(world, wheel);
    wheel.AddComponent<PointerEvents>();
    wheel.AddComponent<SteeringWheelWidget>();
    controls.Steering = &wheel;
    GameObject& gear = Widget(world, r, "Gear", {1, 0}, {-620, 200}, {110, 300}, grey);
    gear.AddComponent<PointerEvents>();
    gear.AddComponent<GearSliderWidget>();
    Widget(world, gear.GetTransform(), "Knob", {0.5f, 0.5f}, {}, {100, 80}, {0.9f, 0.9f, 0.9f, 1})
        .GetComponent<Image>()
        ->RaycastTarget = false;
    // Drive at the top, neutral in the middle, reverse at the bottom, as the knob moves.
    GearMark(world, gear, "D", {-90, 120});
    GearMark(world, gear, "N", {-90, 0});
    GearMark(world, gear, "R", {-90, -120});
    Dashboard(world, r, "LeftIndicatorButton", -300, {0.95f, 0.6f, 0.1f, 0.9f},
              DashboardButton::LeftIndicator, "\u25C0");
    Dashboard(world, r, "HazardButton", -150, {0.9f, 0.2f, 0.2f, 0.9f}, DashboardButton::HazardLights,
              "\u26A0");
    Dashboard(world, r, "StartEngineButton", 0, {0.2f, 0.6f, 0.9f, 0.9f}, DashboardButton::StartEngine,
              "START", 28);
    Dashboard(world, r, "RightIndicatorButton", 150, {0.95f, 0.6f, 0.1f, 0.9f},
              DashboardButton::RightIndicator, "\u25B6");
    return controls;
}

void DrivingControls::Update() {
    auto* input = GetWorld().FindService<MobileInput>();
    if (!input) return;
    bool wheel = input->Mode == MobileInputMode::SteeringWheel;
    bool arrows = input->Mode == MobileInputMode::TouchButtons;
    if (GameObject* o = Steering.Get()) o->SetActive(wheel);
    if (GameObject* o = LeftButton.Get()) o->SetActive(arrows);
    if (GameObject* o = RightButton.Get()) o->SetActive(arrows);
}

} // namespace game
