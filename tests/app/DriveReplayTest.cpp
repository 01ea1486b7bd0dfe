// A drive recorded while the route driver plays a level, played back headless: the trucks get
// the recorded controls and the recorded presses are made at the same steps, and the world ends
// in the state it was recorded in.

#include "ChildProcess.h"
#include "DriveRecording.h"
#include "LogCapture.h"

#include "app/LevelProver.h"
#include "level/GamePlay.h"

#include "platform/engine/World.h"
#include "replay/DrivingRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace {

using testsupport::ChildProcess;
using testsupport::GameHarness;
using testsupport::HarnessOptions;

using testsupport::Drive;
using testsupport::DriveEnd;

// Gives each test a tape path and deletes the file afterwards, also when an assertion ended the
// test early. The process id in the name keeps test processes running side by side from
// overwriting each other's tape.
class DriveReplayTest : public ::testing::TestWithParam<Drive> {
protected:
    DriveReplayTest()
        : Path(std::filesystem::temp_directory_path() / ("drive-" + std::to_string(::getpid()) + ".tape")) {}
    ~DriveReplayTest() override { std::filesystem::remove(Path); }

    std::filesystem::path Path;
};

TEST_P(DriveReplayTest, PlayedBackEndsInTheRecordedState) {
    const Drive drive = GetParam();
    // The recording game is shut down and destroyed before this returns, so the tape is complete
    // on disk and the replay below starts without another game alive.
    const DriveEnd end = testsupport::RecordDrive(drive, Path.string());
    const std::string& recorded = end.Hash;
    std::string error;
    std::optional<game::DrivingTape> tape = game::DrivingTape::Read(Path.string(), error);
    ASSERT_TRUE(tape) << error;
    EXPECT_EQ(tape->EndHash, recorded);
    // The four choices made before the level: offroad or hill, level, truck and trailer, as
    // spelled out in the handmade tape of the last test.
    EXPECT_EQ(tape->Setup.size(), 4u);
    EXPECT_FALSE(tape->Controls.empty()) << "the driver's controls are on the tape";
    EXPECT_GE(tape->Events.size(), 3u) << "getting in, the engine, the cargo";
    // Without this check a drive that got nowhere would still match its own replay. Of the two
    // drives in the suite, truck 4 has to couple its trailer and truck 1 has to finish the level.
    if (drive.Truck >= 4) {
        EXPECT_TRUE(end.Coupled) << "the drive coupled the trailer";
    } else {
        EXPECT_TRUE(end.Completed) << "the drive parked: the replay ends on the complete screen";
    }

    // A new game plays the tape; until the level begins it runs at another frame rate, as a
    // window would.
    HarnessOptions options = testsupport::ConsentedOptions(1.0f / 45);
    options.Replay = tape;
    GameHarness replay(options);
    // The extra 60 simulated seconds leave room for the menu and loading before the level: the
    // 130-second drive gets 190.
    ASSERT_TRUE(replay.AdvanceUntil([&replay] { return replay.App().ReplayFinished(); }, drive.Seconds + 60));
    EXPECT_EQ(replay.App().StateHash(), recorded);
    // The hash only says that two states differ; the position shows by how much the truck strayed.
    engine::Vector3 at = game::GamePlay::Instance->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, end.Truck.x);
    EXPECT_FLOAT_EQ(at.z, end.Truck.z);
    EXPECT_EQ(replay.IsActive("LevelCompletePanel"), end.Completed);
}

// The headless program plays the same tape and says so; a damaged one it refuses before it starts.
TEST_P(DriveReplayTest, TheHeadlessProgramPlaysItBack) {
    const std::string recorded = testsupport::RecordDrive(GetParam(), Path.string()).Hash;
    ChildProcess program({CARGO_TRUCK_HEADLESS_EXE, "--replay", Path.string()});
    ASSERT_TRUE(program.Wait()) << program.Transcript();
    EXPECT_EQ(program.ExitCode(), 0) << program.Transcript();
    EXPECT_NE(program.Output().find("replay ended in the recorded state: state hash " + recorded),
              std::string::npos)
        << program.Output();

    // Half the file keeps a proper beginning but loses its end, so the reader has to notice the
    // cut. The program then exits with 2 and names the tape.
    std::filesystem::resize_file(Path, std::filesystem::file_size(Path) / 2);
    ChildProcess damaged({CARGO_TRUCK_HEADLESS_EXE, "--replay", Path.string()});
    ASSERT_TRUE(damaged.Wait()) << damaged.Transcript();
    EXPECT_EQ(damaged.ExitCode(), 2) << damaged.Transcript();
    EXPECT_NE(damaged.Transcript().find("The recorded drive cannot be played: " + Path.string() + ":"),
              std::string::npos)
        << damaged.Transcript();
}

// The hill drive runs 130 s at 60 frames a second, 7800 frames; the offroad one 150 s at 0.02 s,
// 7500 frames. Both are far from the 1/45 s at which the replay starts.
INSTANTIATE_TEST_SUITE_P(Drives, DriveReplayTest,
                         ::testing::Values(Drive{false, 1, 1, 1, 130, 1.0f / 60},
                                           Drive{true, 1, 4, 2, 150, 0.02f}));

// The tapes the level proving writes: a whole level driven to its outcome, played back by the
// headless program to the same state, so a level that fails its proof can be watched.
class ProvingTapeTest : public ::testing::TestWithParam<app::ProvingRun> {};

// Proves the level inside this process, which writes the tape, then has a child process play that
// tape and compares the state hash it prints with the one stored in the file.
TEST_P(ProvingTapeTest, PlayedBackByTheHeadlessProgramEndsInTheRecordedState) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("proving-tapes-" + std::to_string(::getpid()));
    app::ProvingSettings settings;
    settings.TapeFolder = folder.string();
    std::filesystem::create_directories(folder);
    const app::ProvingResult result = app::LevelProver({}, settings).Prove(GetParam());
    EXPECT_EQ(result.Outcome, "completed");
    EXPECT_TRUE(result.Proved()) << result.Seconds << " s of " << result.Countdown;
    std::string error;
    std::optional<game::DrivingTape> tape = game::DrivingTape::Read(result.Tape, error);
    ASSERT_TRUE(tape) << error;
    ChildProcess program({CARGO_TRUCK_HEADLESS_EXE, "--replay", result.Tape});
    ASSERT_TRUE(program.Wait()) << program.Transcript();
    // Removed only once the child has ended, as it reads the tape from there. The hash needed
    // below is already in memory.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(program.ExitCode(), 0) << program.Transcript();
    EXPECT_NE(program.Output().find("replay ended in the recorded state: state hash " + tape->EndHash),
              std::string::npos)
        << program.Output();
}

// Names each run by level and truck, because test names must be unique within a suite.
INSTANTIATE_TEST_SUITE_P(SoloAndHeavy, ProvingTapeTest,
                         ::testing::Values(app::ProvingRun{{false, 1}, 1, 0},
                                           app::ProvingRun{{true, 2}, 3, 3}),
                         [](const ::testing::TestParamInfo<app::ProvingRun>& run) {
                             return app::LevelProver::NameOf(run.param.Pick) + "Truck" +
                                    std::to_string(run.param.Truck);
                         });

// A handmade tape asks for level 99. The replay has to count as finished without ever having
// started; otherwise a program waiting for its end would hang in the menu.
TEST(DriveReplay, ATapeOfAnotherGameSaysItWentAstray) {
    game::DrivingTape tape;
    tape.Seed = 1;
    tape.Setup = {{"Offroad", 0}, {"Level", 99}, {"Truck", 1}, {"Trailer", 1}};
    tape.FrameSeconds.assign(10, 0.02f);
    tape.EndHash = "0000000000000000";
    HarnessOptions options;
    options.Preferences->SetString("IsPrivacyPolicyAccepted", "Yes");
    options.Replay = tape;
    // Set up before the game exists, so the refusal is caught whenever it is logged; the count at
    // the end requires it exactly once.
    testsupport::ExpectedError refused("names a level, truck or trailer this game does not have");
    GameHarness replay(options);
    ASSERT_TRUE(replay.AdvanceUntil([&replay] { return replay.App().ReplayFinished(); }, 20));
    EXPECT_FALSE(replay.App().ReplayStarted()) << "no level 99: the game stays in the menu";
    EXPECT_EQ(replay.World().ActiveSceneName(), game::SceneNames::MainMenu);
    EXPECT_EQ(refused.Count(), 1);
}

} // namespace
