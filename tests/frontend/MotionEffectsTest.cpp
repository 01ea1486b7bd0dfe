// The screen effects and the garage camera on a hand-built world, driven frame by frame.

#include "frontend/AdShakeScale.h"
#include "frontend/CameraRotation.h"
#include "frontend/UIActionManager.h"

#include "WorldClock.h"

#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cmath>

using game::UIActionManager;
using Action = game::UIActionManager::ActionType;

namespace {

// An empty world with the tween and UI systems, without the menu scene. The world has to stay the
// first member: members are built in order of declaration, and both systems are installed into it.
struct EffectsFixture : ::testing::Test {
    engine::World world;
    engine::TweenSystem& tweens = engine::TweenSystem::Install(world);
    engine::UiSystem& ui = engine::UiSystem::Install(world);

    // Each tick lasts the same fixed time, so the tests can turn seconds into an exact number of
    // frames.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Tick(testsupport::FrameSeconds);
    }

    // An inactive object with an image and the effect, activated by the caller.
    UIActionManager& Effect(Action type, engine::Image** image = nullptr) {
        engine::GameObject& object = world.CreateGameObject("Badge");
        // Kept inactive while it is put together, so the effect starts with the right type. On an
        // active object it could start before actionType is set.
        object.SetActive(false);
        engine::Image& face = object.AddComponent<engine::Image>();
        if (image) *image = &face;
        auto& effect = object.AddComponent<UIActionManager>();
        effect.actionType = type;
        return effect;
    }
};

using MotionEffects = EffectsFixture;

TEST_F(MotionEffects, BlinkingTogglesTheImageAtItsInterval) {
    struct Case {
        Action Type;
        float Interval;
    };
    for (Case c : {Case{Action::BLINKEYEFAST, 0.2f}, Case{Action::BLINKEYESLOW, 0.5f}}) {
        engine::Image* image = nullptr;
        UIActionManager& badge = Effect(c.Type, &image);
        badge.GetGameObject().SetActive(true);
        // Rounded to the nearest frame, because a float division can land just under a whole
        // number and a plain cast would then lose a frame.
        int interval = static_cast<int>(std::lround(c.Interval / testsupport::FrameSeconds));
        // Looks two frames before the first switch, one frame after it and one frame after the
        // second. The small margins allow for rounding but still catch a wrong interval.
        Frames(interval - 2);
        EXPECT_TRUE(image->IsEnabled()) << "before the first interval, type " << int(c.Type);
        Frames(3);
        EXPECT_FALSE(image->IsEnabled()) << "after the first interval, type " << int(c.Type);
        Frames(interval);
        EXPECT_TRUE(image->IsEnabled()) << "after the second interval, type " << int(c.Type);
        // The old badge is removed and a frame passes, so the next type runs on its own.
        world.Destroy(badge.GetGameObject());
        Frames(1);
    }
}

TEST_F(MotionEffects, LogoIsHiddenForASecondThenPunchesOnceAndSettles) {
    engine::Image* image = nullptr;
    UIActionManager& logo = Effect(Action::PUNCHLOGO, &image);
    engine::Transform& t = logo.GetTransform();
    logo.GetGameObject().SetActive(true);

    // 58 frames end just short of the hidden second and 66 just past it, so the two checks enclose
    // the moment the logo appears.
    Frames(58);
    EXPECT_FALSE(image->IsEnabled());
    EXPECT_EQ(t.LocalScale, engine::Vector3::One());
    Frames(8);
    EXPECT_TRUE(image->IsEnabled());
    // More than 1 away from the resting scale of 1, so the logo is caught well into the punch and
    // not at its start.
    EXPECT_GT(std::abs(t.LocalScale.x - 1), 1.0f) << "the punch swells the logo";
    Frames(30);
    EXPECT_NEAR(t.LocalScale.x, 1, 1e-4f);
    // The scale is back at 1 and no tween remains, which rules out a loop that merely passes
    // through 1 at this frame.
    EXPECT_FALSE(tweens.IsTweening(&t)) << "played once";
}

TEST_F(MotionEffects, RealTimeEffectsMoveWhilePausedAndTheAdShakeFreezes) {
    struct Case {
        Action Type;
        // Tells which value to measure: the scale for ShakeScale, the local position for
        // ShakePosition and PUNCH.
        bool MovesScale;
    };
    for (Case c :
         {Case{Action::ShakeScale, true}, Case{Action::ShakePosition, false}, Case{Action::PUNCH, false}}) {
        UIActionManager& button = Effect(c.Type);
        engine::Transform& t = button.GetTransform();
        // Stopped before the effect is switched on, so all the movement measured below happened
        // while the game was paused.
        world.Time.TimeScale = 0;
        button.GetGameObject().SetActive(true);
        Frames(12);
        float moved = c.MovesScale ? engine::Vector3::Distance(t.LocalScale, engine::Vector3::One())
                                   : engine::Vector3::Distance(t.LocalPosition, engine::Vector3::Zero());
        EXPECT_GT(moved, 1e-4f) << "type " << int(c.Type) << " keeps moving at time scale 0";
        world.Time.TimeScale = 1;
        world.Destroy(button.GetGameObject());
        Frames(1);
    }

    // The counterpart: this component follows game time, so a pause must hold it still.
    engine::GameObject& adButton = world.CreateGameObject("AdButton");
    adButton.SetActive(false);
    adButton.AddComponent<game::AdShakeScale>();
    world.Time.TimeScale = 0;
    adButton.SetActive(true);
    Frames(30);
    EXPECT_EQ(adButton.GetTransform().LocalScale, engine::Vector3::One()) << "the ad shake runs on game time";
    world.Time.TimeScale = 1;
    // The same object moves once time runs again, which shows that the shake had been started and
    // was only frozen.
    Frames(30);
    EXPECT_NE(adButton.GetTransform().LocalScale, engine::Vector3::One());
}

TEST_F(MotionEffects, DisablingAShakeLeavesTheObjectWhereItWas) {
    UIActionManager& button = Effect(Action::ShakeScale);
    engine::Transform& t = button.GetTransform();
    button.GetGameObject().SetActive(true);
    Frames(20);
    // A copy, so it keeps the scale of this moment while the transform may go on changing.
    engine::Vector3 atDisable = t.LocalScale;
    // If the shake happened to be at rest here, the comparison at the end would prove nothing.
    ASSERT_NE(atDisable, engine::Vector3::One());
    button.GetGameObject().SetActive(false);
    Frames(20);
    // The object neither moves on nor jumps back to its original scale.
    EXPECT_EQ(t.LocalScale, atDisable);
    EXPECT_FALSE(tweens.IsTweening(&t));
}

TEST_F(MotionEffects, DoScaleSwellsTheParentAndResetsIt) {
    engine::GameObject& parent = world.CreateGameObject("Row");
    engine::GameObject& child = world.CreateGameObject("Icon", &parent.GetTransform());
    // The effect sits on the child but DoScale works on the parent, so the whole row swells with
    // its icon.
    auto& effect = child.AddComponent<UIActionManager>();
    effect.DoScale();
    // Seven frames reach the peak of 1.01, and six more bring the scale back to exactly 1.
    Frames(7);
    EXPECT_NEAR(parent.GetTransform().LocalScale.x, 1.01f, 1e-4f);
    Frames(6);
    EXPECT_EQ(parent.GetTransform().LocalScale, engine::Vector3::One());
}

// --- The garage camera -------------------------------------------------------------------------------

struct GarageCamera : EffectsFixture {
    // The members build on each other in this order: the camera and the orbit are both added to
    // cameraObject.
    engine::GameObject& stand = world.CreateGameObject("Stand");
    engine::GameObject& cameraObject = world.CreateGameObject("RotatingCamera");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    game::CameraRotation& orbit = cameraObject.AddComponent<game::CameraRotation>();
    engine::Vector2 pointer{600, 300};

    GarageCamera() {
        // The stand is away from the origin, so an orbit around the world's centre would show. The
        // camera begins 3 above it and 10 behind it on z.
        stand.GetTransform().LocalPosition = {2, 0, 3};
        cameraObject.GetTransform().LocalPosition = {2, 3, -7};
        orbit.vehicleRoot = &stand;
        camera.FieldOfView = 60;
    }

    // The camera's heading around the stand, in degrees.
    float Heading() const {
        // Measured from the stand to the camera in the ground plane, with 0 along +z. The starting
        // offset of (0, -10) in x and z gives 180.
        engine::Vector3 d = cameraObject.GetTransform().Position() - stand.GetTransform().Position();
        return std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
    }
    static float Turn(float before, float after) {
        // The signed turn by the shorter way, because headings jump at 180: from 179 to -179 the
        // difference is -358, which becomes +2.
        float d = after - before;
        while (d > 180)
            d -= 360;
        while (d < -180)
            d += 360;
        return d;
    }
    // One frame of a drag that moves the pointer by this many pixels.
    void DragFrame(float pixels) {
        // The pointer keeps its place between calls, so repeated calls make one continuous drag.
        // It moves before the tick, so the frame sees the movement.
        pointer.x += pixels;
        ui.PointerMove(pointer);
        Frames(1);
    }
};

TEST_F(GarageCamera, DriftsSlowlyWithAWideViewWhenLeftAlone) {
    Frames(120); // the smoothing has caught up
    float before = Heading();
    Frames(1);
    // The drift is a twentieth of a degree a frame, small enough to need a tight tolerance.
    EXPECT_NEAR(Turn(before, Heading()), 0.05f, 1e-3f);
    EXPECT_NEAR(camera.FieldOfView, 60, 1e-3f);
    engine::Vector3 toStand = stand.GetTransform().Position() - cameraObject.GetTransform().Position();
    // The cosine of the angle between the view and the stand: above 0.999 the camera is aimed
    // within about 2.6 degrees of it.
    EXPECT_GT(engine::Vector3::Dot(cameraObject.GetTransform().Forward(), toStand.Normalized()), 0.999f);
    EXPECT_NEAR(cameraObject.GetTransform().Position().y, 3, 1e-4f) << "the orbit keeps its height";
}

TEST_F(GarageCamera, FollowsAFullDragAtTenDegreesAFrameBothWaysAndNarrowsTheView) {
    for (float pixels : {20.0f, -20.0f}) { // "Mouse X" of +2 and -2, the clamp's limits
        ui.PointerDown(pointer);
        for (int i = 0; i < 120; ++i)
            DragFrame(pixels * 3); // three times the clamp still turns at the clamp
        // By now the smoothing has caught up with the drag, so a single frame shows the full
        // turning speed.
        float before = Heading();
        DragFrame(pixels * 3);
        // The size alone is compared, so one expectation serves both directions. 60 pixels would
        // be a "Mouse X" of 6, which the clamp cuts to 2, and 2 gives ten degrees.
        EXPECT_NEAR(std::abs(Turn(before, Heading())), 10.0f, 0.05f) << "drag of " << pixels;
        // Each frame closes the frame time's share of the gap to 50 degrees.
        float narrowed = 50 + 10 * std::pow(1 - testsupport::FrameSeconds, 121.0f);
        // The exponent is the 120 frames of the loop plus the measured one. At 60 frames a second
        // the 10-degree gap would shrink to about 1.3, a view of 51.3 degrees.
        EXPECT_NEAR(camera.FieldOfView, narrowed, 0.05f);
        ui.PointerUp(pointer);
        Frames(300);
        EXPECT_NEAR(camera.FieldOfView, 60, 0.1f) << "widens again after the release";
        EXPECT_NEAR(orbit.x, 0.05f, 1e-3f) << "and drifts forward whatever the last drag";
    }
}

TEST_F(GarageCamera, AViewOutsideTheRangeIsClampedOnTheFirstDragFrame) {
    // One start above the range of 50 to 60 and one below it.
    for (float start : {75.0f, 30.0f}) {
        camera.FieldOfView = start;
        ui.PointerDown(pointer);
        // The pointer is held but does not move, so the view changes without a turn. Easing alone
        // would cover a small part of the gap in one frame, so landing inside the range takes a
        // clamp.
        DragFrame(0);
        EXPECT_GE(camera.FieldOfView, 50 - 1e-3f) << "from " << start;
        EXPECT_LE(camera.FieldOfView, 60 + 1e-3f) << "from " << start;
        ui.PointerUp(pointer);
    }
}

TEST_F(GarageCamera, WheelZoomsTheRestingViewWithinTheRange) {
    ui.Pointer().AddZoom(3);
    Frames(400);
    // Three notches take 6 degrees off the resting 60, which is two degrees a notch. The 400
    // frames let the view ease there.
    EXPECT_NEAR(camera.FieldOfView, 54, 0.05f);
    ui.Pointer().AddZoom(100);
    Frames(400);
    EXPECT_NEAR(camera.FieldOfView, 50, 0.05f) << "zoomed in no further than the narrow end";
    // Also shows that the surplus is not remembered: an unlimited value would go from 54 down to
    // -146 and back to 54, not reach 60.
    ui.Pointer().AddZoom(-100);
    Frames(400);
    EXPECT_NEAR(camera.FieldOfView, 60, 0.05f) << "nor out past the wide end";
}

// Two fingers on a touch screen: spread apart they zoom the resting view in, and the pinch
// turns nothing (the drift aside).
TEST_F(GarageCamera, APinchZoomsTheRestingViewAndTurnsNothing) {
    // Lets the smoothing settle first, so the heading taken below changes by the drift alone.
    Frames(120);
    // Each finger has its own pointer id, 1 and 2, and both are down before the first move, so the
    // gesture is a pinch from the start.
    engine::Vector2 left{800, 500}, right{1100, 500};
    ui.PointerDown(left, 1);
    ui.PointerDown(right, 2);
    const float before = Heading();
    for (int i = 0; i < 10; ++i) { // 270 pixels further apart over ten frames
        left.x -= 15;
        right.x += 12;
        ui.PointerMove(left, 1);
        ui.PointerMove(right, 2);
        Frames(1);
    }
    // The first finger's movement as a drag would turn tens of degrees.
    EXPECT_LT(std::abs(Turn(before, Heading())), 1.0f);
    ui.PointerUp(right, 2);
    ui.PointerUp(left, 1);
    Frames(400);
    // The spread counts as a share of 1080 pixels, here a quarter, times the notches for a whole
    // screen. From there a pinch zooms like the wheel.
    const float notches = 270.0f / 1080.0f * ui.PinchNotchesPerScreen;
    EXPECT_NEAR(camera.FieldOfView, 60 - notches * game::CameraRotation::ZoomDegreesPerNotch, 0.05f);
}

TEST_F(GarageCamera, StoppedCameraStaysPut) {
    // The stop covers the drift as well as the drag and the zoom, so the camera must hold still
    // though a drag goes on for 30 frames.
    orbit.IsCameraStop = true;
    engine::Vector3 start = cameraObject.GetTransform().Position();
    ui.PointerDown(pointer);
    for (int i = 0; i < 30; ++i)
        DragFrame(20);
    // Compared exactly and not within a tolerance: a stopped camera may not creep even slightly.
    EXPECT_EQ(cameraObject.GetTransform().Position(), start);
    EXPECT_EQ(camera.FieldOfView, 60);
}

} // namespace
