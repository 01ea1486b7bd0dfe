// The --screenshot run of the game in a real window: a shot that cannot be written whole is
// reported, fails the run and leaves no file.

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::ChildProcess;
using testsupport::ChildSettings;

namespace {

// Runs the game program as a child process in a 640x480 window and judges the run by its exit
// code, its two output streams and the entries left in a scratch folder. Shoot builds the command
// line and ChildSettings adds the dummy sound driver and, where a case needs one, a limit on file
// size. The scratch folder carries the process id, so test processes running side by side do not
// share it, and it is wiped before and after a test, so the count of entries starts at zero.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
        fs::remove_all(Dir);
        fs::create_directories(Dir / "shots");
    }
    void TearDown() override { fs::remove_all(Dir); }

    std::vector<std::string> Shoot(const std::string& path) const {
        return {CARGO_TRUCK_EXE,
                "--windowed",
                "--size",
                "640x480",
                "--ads",
                "off",
                "--data-dir",
                (Dir / "data").string(),
                "--screenshot",
                path,
                "--screenshot-after",
                "0.5"};
    }
    // Counts entries by any name, so a half-written or temporary file shows up as well as the shot
    // itself. A default-constructed iterator marks the end; subfolders are not entered.
    size_t ShotFolderEntries() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(Dir / "shots"), {}));
    }

    fs::path Dir = fs::temp_directory_path() / ("screenshot-test-" + std::to_string(::getpid()));
};

TEST_F(ScreenshotTest, AShotThatCannotBeWrittenFailsTheRunAndLeavesNoFile) {
    struct Case {
        const char* what;
        std::string path;
        rlim_t fileSizeLimit;
    };
    // The limit of 8192 bytes lets a file be started and then cuts it short, while the missing
    // folder fails before there is a file at all.
    const Case cases[] = {
        {"a disk that fills up", (Dir / "shots" / "full.png").string(), 8192},
        {"a missing folder", (Dir / "shots" / "missing" / "shot.png").string(), RLIM_INFINITY},
        {"a file of the kernel", "/proc/version", RLIM_INFINITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChildSettings settings;
        settings.Environment = {"SDL_AUDIODRIVER=dummy"};
        settings.FileSizeLimit = c.fileSizeLimit;
        ChildProcess game(Shoot(c.path), settings);
        ASSERT_TRUE(game.Wait()) << game.Transcript();
        EXPECT_EQ(game.ExitCode(), 1) << game.Transcript();
        EXPECT_NE(game.Errors().find("screenshot not written to " + c.path), std::string::npos)
            << game.Errors();
        EXPECT_EQ(game.Output().find("screenshot " + c.path), std::string::npos) << game.Output();
        // The cases share one folder, so a file left by one would also fail those after it.
        EXPECT_EQ(ShotFolderEntries(), 0u);
    }
}

TEST_F(ScreenshotTest, AShotWrittenWholeEndsTheRunWithSuccess) {
    const fs::path shot = Dir / "shots" / "menu.png";
    ChildSettings settings;
    settings.Environment = {"SDL_AUDIODRIVER=dummy"};
    ChildProcess game(Shoot(shot.string()), settings);
    ASSERT_TRUE(game.Wait()) << game.Transcript();
    EXPECT_EQ(game.ExitCode(), 0) << game.Transcript();
    EXPECT_TRUE(game.WaitForLine("screenshot " + shot.string())) << game.Output();
    std::ifstream in(shot, std::ios::binary);
    // Zeroed, so a missing or empty file compares unequal instead of reading stray bytes. The
    // letters PNG start at the second byte of the signature, hence header + 1.
    char header[4] = {};
    in.read(header, 4);
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    EXPECT_EQ(ShotFolderEntries(), 1u);
}

} // namespace
