// A drive recorded by the route driver in the headless game, played back in the real window:
// the same level, the same presses, the same end state. The tape sets every frame's game time, so
// the window plays it uncapped and small: as fast as it draws, the same frames, the same state.

#include "ChildProcess.h"
#include "DriveRecording.h"

#include "app/LevelProver.h"
#include "replay/DrivingTape.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::ChildProcess;
using testsupport::ChildSettings;

TEST(DriveReplayWindowTest, ADriverRunPlayedInTheWindowEndsInTheRecordedState) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
    const fs::path tape =
        fs::temp_directory_path() / ("window-drive-" + std::to_string(::getpid()) + ".tape");
    // Truck 4 reverses onto trailer 2, couples and drives off.
    const testsupport::DriveEnd end = testsupport::RecordDrive({true, 1, 4, 2, 25, 0.02f}, tape.string());
    ASSERT_TRUE(end.Coupled);
    ChildSettings settings;
    settings.Environment = {"SDL_AUDIODRIVER=dummy"};
    ChildProcess game(
        {CARGO_TRUCK_EXE, "--windowed", "--size", "320x240", "--fps-cap", "0", "--replay", tape.string()},
        settings);
    ASSERT_TRUE(game.Wait(std::chrono::seconds(170))) << game.Transcript();
    fs::remove(tape);
    EXPECT_EQ(game.ExitCode(), 0) << game.Transcript();
    EXPECT_NE(game.Output().find("replay ended in the recorded state: state hash " + end.Hash),
              std::string::npos)
        << game.Transcript();
}

// A whole proving run, from the menu to the complete screen, watched in the window.
TEST(DriveReplayWindowTest, AProvingRunPlayedInTheWindowEndsInTheRecordedState) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
    const fs::path folder = fs::temp_directory_path() / ("window-proving-" + std::to_string(::getpid()));
    app::ProvingSettings proving;
    proving.TapeFolder = folder.string();
    fs::create_directories(folder);
    const app::ProvingResult result = app::LevelProver({}, proving).Prove({{false, 1}, 1, 0});
    ASSERT_EQ(result.Outcome, "completed");
    std::string error;
    std::optional<game::DrivingTape> tape = game::DrivingTape::Read(result.Tape, error);
    ASSERT_TRUE(tape) << error;
    ChildSettings settings;
    settings.Environment = {"SDL_AUDIODRIVER=dummy"};
    ChildProcess game(
        {CARGO_TRUCK_EXE, "--windowed", "--size", "320x240", "--fps-cap", "0", "--replay", result.Tape},
        settings);
    ASSERT_TRUE(game.Wait(std::chrono::seconds(170))) << game.Transcript();
    fs::remove_all(folder);
    EXPECT_EQ(game.ExitCode(), 0) << game.Transcript();
    EXPECT_NE(game.Output().find("replay ended in the recorded state: state hash " + tape->EndHash),
              std::string::npos)
        << game.Transcript();
}

} // namespace
