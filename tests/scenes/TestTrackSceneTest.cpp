/*
 * Drives a truck on the test track through the same inputs a player has, and checks where it goes,
 * what it shows and how it sounds. Each test builds its own game on that scene, sets keys or sends
 * pointer events, advances simulated time and then reads the truck, camera, widgets or sound.
 * Input has an effect only once frames are advanced after it, so the order of set, advance and
 * read matters throughout. One recorded drive is also played from start to end and reduced to a
 * hash, which guards the driving behaviour as a whole.
 */
#include "GameHarness.h"

#include "level/TrackCoupling.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "vehicles/ChaseCamera.h"
#include "vehicles/DrivingInput.h"
#include "vehicles/MobileInput.h"
#include "vehicles/SteeringWheelWidget.h"
#include "vehicles/TruckController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using engine::Vector3;
using game::DrivingKey;
using testsupport::GameHarness;
using testsupport::HarnessOptions;

namespace {

class TestTrackTest : public ::testing::Test {
protected:
    HarnessOptions Options() {
        HarnessOptions options;
        options.StartScene = "TestTrack";
        return options;
    }
};

TEST_F(TestTrackTest, KeyboardDrivesTheTruckAndTheCameraFollows) {
    GameHarness game(Options());
    auto* truck = game.FindComponent<game::TruckController>();
    ASSERT_NE(truck, nullptr);
    game.AdvanceSeconds(2);
    // Two seconds let the truck settle on its suspension before its height is read and the drive
    // begins.
    EXPECT_NEAR(truck->GetTransform().Position().y, 0.0f, 0.05f) << "rests on its wheels";
    auto& keys = game.World().Service<game::DrivingInput>();
    keys.SetKey(DrivingKey::W, true);
    game.AdvanceSeconds(4);
    keys.SetKey(DrivingKey::W, false);
    EXPECT_GT(truck->GetTransform().Position().z, 15.0f);
    auto* camera = game.FindComponent<game::ChaseCamera>();
    float behind = Vector3::Distance(camera->GetTransform().Position(), truck->GetTransform().Position());
    // The camera sits TpsDistance back and TpsHeight up, so the straight line to the truck is the
    // hypotenuse: 6 back and 2.5 up would make 6.5. The wide tolerance leaves room for the camera
    // trailing a moving truck.
    EXPECT_NEAR(behind, std::hypot(camera->TpsDistance, camera->TpsHeight), 3.0f);
}

// One recorded drive: which driving keys are down from which second.
struct KeyEvent {
    float At;
    DrivingKey Key;
    bool Down;
};

// Must stay sorted by time, because playback stops at the first event that is not yet due. Events
// at the same second take effect in the same frame, as when W is released and Space pressed at 16.
// The last Space is never released, so the truck is held on it from 50 to the end at 60.
const std::vector<KeyEvent> RecordedDrive = {
    {1.0f, DrivingKey::S, true},    {4.0f, DrivingKey::S, false}, // back onto the trailer
    {7.0f, DrivingKey::W, true},    {11.0f, DrivingKey::D, true},     {14.0f, DrivingKey::D, false},
    {16.0f, DrivingKey::W, false},  {16.0f, DrivingKey::Space, true}, {19.0f, DrivingKey::Space, false},
    {20.0f, DrivingKey::Up, true},  {21.0f, DrivingKey::Right, true}, {28.0f, DrivingKey::Right, false},
    {28.0f, DrivingKey::Up, false}, {28.0f, DrivingKey::Down, true},  {38.0f, DrivingKey::Down, false},
    {40.0f, DrivingKey::W, true},   {42.0f, DrivingKey::A, true},     {47.0f, DrivingKey::A, false},
    {50.0f, DrivingKey::W, false},  {50.0f, DrivingKey::Space, true},
};

// Last changed when each truck came to steer as its data says: a heavier truck turns its wheels
// in more slowly and at speed less far.
constexpr std::uint64_t RecordedDriveHash = 0x471d8deb4e60a122ull;

// Plays the recording for 60 simulated seconds and hashes where every body ends up.
std::uint64_t PlayRecording() {
    HarnessOptions options;
    options.StartScene = "TestTrack";
    GameHarness game(options);
    auto& keys = game.World().Service<game::DrivingInput>();
    size_t next = 0;
    while (game.World().Time.RealNow < 60.0 - 1e-6) {
        // A loop and not a single test, since several events can fall due in one frame. The 1e-6
        // absorbs rounding in the summed frame times: at 0.9999999 the event for second 1 is
        // played now and not a frame late.
        while (next < RecordedDrive.size() && RecordedDrive[next].At <= game.World().Time.RealNow + 1e-6) {
            keys.SetKey(RecordedDrive[next].Key, RecordedDrive[next].Down);
            ++next;
        }
        game.AdvanceFrames(1);
    }
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a over the exact bits
    // Feeds the float's bits in byte by byte, lowest first, so the slightest difference changes
    // the hash: 1.0f is 0x3f800000 and goes in as 00, 00, 80, 3f. Even 0.0 and -0.0 hash
    // differently.
    auto mix = [&hash](float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i)
            hash = (hash ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ull;
    };
    auto* coupling = game.FindComponent<game::TrackCoupling>();
    // Without this, a drive that misses the trailer would show up only as an unexplained change of
    // hash.
    EXPECT_TRUE(coupling && coupling->IsAttached()) << "the drive couples the trailer";
    EXPECT_NEAR(game.Find("Truck3")->GetTransform().Position().y, 0.0f, 0.1f) << "still on the track";
    std::vector<engine::Rigidbody*> bodies;
    // The order of the names is part of the hash, as is the order of the ten values taken from
    // each body: position, rotation, velocity.
    for (const char* name : {"Truck3", "Trailer1"})
        if (engine::GameObject* o = game.FindAny(name))
            bodies.push_back(o->GetComponent<engine::Rigidbody>());
    for (engine::Rigidbody* body : bodies) {
        Vector3 p = body->GetTransform().Position();
        engine::Quaternion q = body->GetTransform().Rotation();
        Vector3 v = body->Velocity();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z})
            mix(f);
    }
    return hash;
}

TEST_F(TestTrackTest, RecordedDriveEndsInTheSameStateEveryRun) {
    std::uint64_t first = PlayRecording();
    // The two comparisons tell different things. A mismatch here means that two runs in one
    // process differ, so the simulation is not repeatable; one against the stored hash alone means
    // that it is repeatable but drives differently.
    EXPECT_EQ(PlayRecording(), first);
    // Changes when the driving behaves differently: update it on purpose, with the reason.
    EXPECT_EQ(first, RecordedDriveHash) << std::hex << first;
}

} // namespace

namespace {

// The middle of an on-screen control, in screen pixels.
engine::Vector2 CentreOf(GameHarness& game, const std::string& name) {
    return game.Find(name)->GetComponent<engine::RectTransform>()->GetWorldRect().Center();
}

TEST_F(TestTrackTest, OnScreenPedalsAndDashboardDriveTheTruck) {
    GameHarness game(Options());
    auto* truck = game.FindComponent<game::TruckController>();
    game.AdvanceSeconds(1);
    // Stopped first so that the dashboard button has an engine to start and the check after it
    // proves something.
    truck->StopEngine();
    ASSERT_TRUE(game.Press("StartEngineButton"));
    EXPECT_TRUE(truck->IsEngineRunning());
    ASSERT_TRUE(game.Press("RightIndicatorButton"));
    EXPECT_EQ(truck->IndicatorState(), game::TruckController::Indicators::Right);

    engine::Vector2 gas = CentreOf(game, "Gas");
    game.Ui().PointerDown(gas);
    game.AdvanceSeconds(3);
    game.Ui().PointerUp(gas);
    EXPECT_GT(truck->SpeedKmh(), 10.0f);
    EXPECT_GT(truck->GetTransform().Position().z, 5.0f);
}

TEST_F(TestTrackTest, SteeringWheelModeShowsTheWheelAndItSteers) {
    GameHarness game(Options());
    auto& input = game.World().Service<game::MobileInput>();
    input.Mode = game::MobileInputMode::SteeringWheel;
    // Frames for the on-screen controls to change over to the new mode before their state and
    // rectangles are read.
    game.AdvanceFrames(2);
    EXPECT_TRUE(game.IsActive("Steering"));
    EXPECT_FALSE(game.IsActive("LeftButton"));
    engine::Rect wheel = game.Find("Steering")->GetComponent<engine::RectTransform>()->GetWorldRect();
    // Screen y grows upward, so 0.9 of the height is near the top of the rim. On a 200 x 200 wheel
    // at the origin the finger goes from (100, 180) to (180, 100), which about the centre (100,
    // 100) is 90 degrees clockwise.
    engine::Vector2 top{wheel.Center().x, wheel.Y + wheel.Height * 0.9f};
    game.Ui().PointerDown(top);
    // The wheel needs to see the finger at the top first, as the turn is measured from there.
    game.AdvanceFrames(1);
    game.Ui().PointerMove({wheel.X + wheel.Width * 0.9f, wheel.Center().y}); // a quarter turn right
    game.AdvanceFrames(1);
    EXPECT_NEAR(input.Wheel.AngleDegrees(), 90.0f, 1.0f);
    game.AdvanceFrames(1);
    // The mark on the rim shows the turn: a quarter turn right puts it at the wheel's right.
    engine::Vector2 mark = game.Find(game::SteeringWheelWidget::MarkName)
                               ->GetComponent<engine::RectTransform>()
                               ->AnchoredPosition();
    EXPECT_NEAR(mark.x, game::SteeringWheelWidget::MarkRadius, 3.0f);
    EXPECT_NEAR(mark.y, 0.0f, 3.0f);
    game.Ui().PointerUp({wheel.X + wheel.Width * 0.9f, wheel.Center().y});
}

TEST_F(TestTrackTest, EngineSoundPlaysUnderTheSoundGroupAndFollowsTheRevs) {
    GameHarness game(Options());
    auto* truck = game.FindComponent<game::TruckController>();
    game.AdvanceSeconds(1);
    engine::Transform* group = truck->GetTransform().Find(game::TruckController::AudioGroupName);
    ASSERT_NE(group, nullptr);
    auto* sound = group->GetGameObject().GetComponentInChildren<engine::AudioSource>();
    ASSERT_EQ(sound, truck->EngineSound.Get());
    EXPECT_TRUE(sound->IsPlaying());
    // Taken before the key goes down, as the base that the pitch under throttle is compared with.
    float idlePitch = sound->Pitch;
    auto& keys = game.World().Service<game::DrivingInput>();
    keys.SetKey(DrivingKey::Up, true);
    game.AdvanceSeconds(2);
    EXPECT_GT(sound->Pitch, idlePitch + 0.3f);
    // Only the parent object is switched off, not the source itself, so this also checks that the
    // sound stops along with its group.
    group->GetGameObject().SetActive(false); // the game mutes the truck this way
    EXPECT_FALSE(sound->IsPlaying());
}

} // namespace
