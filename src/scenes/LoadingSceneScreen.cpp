#include "scenes/LoadingSceneScreen.h"

#include "frontend/LoadingGame.h"
#include "scenes/SceneUi.h"

namespace scenes {
namespace {

using ui::Place;

const engine::Color Backdrop{0.11f, 0.16f, 0.24f, 1};
const engine::Color PanelColor{0.96f, 0.96f, 0.93f, 1};
const engine::Color Ink{0.15f, 0.17f, 0.2f, 1};
const engine::Color Accept{0.2f, 0.65f, 0.3f, 1};
const engine::Color Link{0.2f, 0.45f, 0.8f, 1};
const engine::Color Amber{1.0f, 0.72f, 0.15f, 1};

engine::GameObject& BuildLogo(engine::World& world, engine::GameObject& canvas) {
    engine::GameObject& logo = ui::Rect(world, "Logo", canvas, {{0.5f, 0.5f}, {0, 170}, {900, 300}});
    ui::Image(world, "LogoPlate", logo, {.Stretch = true}, Amber, 40);
    ui::Label(world, "LogoTitle", logo, {{0.5f, 0.5f}, {0, 40}, {860, 140}}, "CARGO TRUCK", 120, Ink).Bold =
        true;
    ui::Label(world, "LogoSubtitle", logo, {{0.5f, 0.5f}, {0, -80}, {860, 70}}, "Hill & Offroad Delivery", 52,
              Ink);
    logo.SetActive(false); // shown once loading starts
    return logo;
}

engine::GameObject& BuildLoadingPanel(engine::World& world, engine::GameObject& canvas,
                                      game::LoadingGame& screen) {
    engine::GameObject& panel =
        ui::Rect(world, "LoadingPanel", canvas, {{0.5f, 0.5f}, {0, -220}, {1000, 180}});
    ui::Image(world, "LoadingBarFrame", panel, {{0.5f, 0.5f}, {0, 30}, {1000, 64}}, {0, 0, 0, 0.45f}, 32);
    engine::Image& fill =
        ui::Image(world, "LoadingFillBar", panel, {{0.5f, 0.5f}, {0, 30}, {984, 48}}, Amber, 24);
    fill.Type = engine::ImageType::Filled;
    fill.FillMethod = engine::ImageFillMethod::Horizontal;
    fill.SetFillAmount(0.0f);
    screen.LoadingFillBar = &fill;
    screen.LoadingBarText =
        &ui::Label(world, "LoadingBarText", panel, {{0.5f, 0.5f}, {0, -50}, {400, 70}}, "0%", 56);
    panel.SetActive(false);
    return panel;
}

engine::GameObject& BuildPrivacyPanel(engine::World& world, engine::GameObject& canvas,
                                      game::LoadingGame& screen) {
    engine::GameObject& panel = ui::Rect(world, "PrivacyPanel", canvas, {{0.5f, 0.5f}, {0, 0}, {1200, 700}});
    ui::Image(world, "PrivacyPanelBackground", panel, {.Stretch = true}, PanelColor, 48);
    ui::Label(world, "PrivacyTitle", panel, {{0.5f, 1}, {0, -60}, {1100, 90}}, "Privacy Policy", 72, Ink)
        .Bold = true;
    ui::Label(world, "PrivacyText", panel, {{0.5f, 0.5f}, {0, 60}, {1080, 260}},
              "We use advertising to keep this game free. Please read our privacy policy and accept it "
              "to continue.",
              44, Ink);
    engine::Button& policy = ui::Button(world, "PrivacyPolicyButton", panel,
                                        {{0.5f, 0}, {-280, 90}, {460, 120}}, "Read Policy", Link);
    engine::Button& accept =
        ui::Button(world, "PrivacyAcceptButton", panel, {{0.5f, 0}, {280, 90}, {460, 120}}, "Accept", Accept);
    engine::Ref<game::LoadingGame> handler = &screen;
    policy.OnClick.AddListener([handler] {
        if (handler) handler->OnPrivacyPolicyButtonClick();
    });
    accept.OnClick.AddListener([handler] {
        if (handler) handler->OnPrivacyPolicyAcceptButtonClick();
    });
    panel.SetActive(false);
    return panel;
}

} // namespace

void AddLoadingScreen(engine::World& world) {
    engine::GameObject& canvas = ui::Canvas(world, "LoadingCanvas");
    // A backdrop only: taps go through it.
    ui::Image(world, "LoadingBackground", canvas, {.Stretch = true}, Backdrop).RaycastTarget = false;
    auto& screen = canvas.AddComponent<game::LoadingGame>();
    screen.Logo = &BuildLogo(world, canvas);
    screen.LoadingPanel = &BuildLoadingPanel(world, canvas, screen);
    screen.PrivacyPanel = &BuildPrivacyPanel(world, canvas, screen);
}

} // namespace scenes
