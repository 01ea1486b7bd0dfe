// The game program in a real window: a --screenshot that cannot be written whole is reported,
// fails the run and leaves no file; stop signals save the game and end it cleanly; F12 shots go
// to the pictures folder under names of their own, and F11 reaches the settings file.

#include "ChildProcess.h"

#include "platform/backends/sqlite/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::ChildProcess;
using testsupport::ChildSettings;

namespace {

// Whether the saved game on disk holds the key, read as another program would, without writing.
bool SavedOnDisk(const fs::path& file, const char* key) {
    sqlite3* db = nullptr;
    bool found = false;
    // Read-only opening does not create a missing file, so asking before the game has made its
    // save gives false and leaves the folder untouched.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        // Preparing fails while the table does not exist yet, which also counts as not saved.
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM prefs WHERE k = ?1", -1, &query, nullptr) == SQLITE_OK) {
            // SQLITE_STATIC means SQLite keeps the pointer without copying, so key must stay valid
            // until the statement is finalized.
            sqlite3_bind_text(query, 1, key, -1, SQLITE_STATIC);
            found = sqlite3_step(query) == SQLITE_ROW;
        }
        // Must come before the close, which refuses while a statement is open. After a failed
        // prepare the pointer is null and this does nothing.
        sqlite3_finalize(query);
    }
    // Needed after a failed open too, since SQLite usually hands back a handle even then.
    sqlite3_close(db);
    return found;
}

// Runs the real program against a scratch folder: "shots" is made here for the pictures, while
// "data" is left for the program to create.
class DesktopProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
        fs::remove_all(Dir);
        fs::create_directories(Dir / "shots");
    }
    // Runs after a skipped SetUp as well; removing a folder that is not there is no error.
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
    // Counts whatever is in the folder under any name, so a leftover partial or temporary file
    // shows up too.
    size_t ShotFolderEntries() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(Dir / "shots"), {}));
    }

    // The process id keeps test programs running at the same time out of each other's folders.
    fs::path Dir = fs::temp_directory_path() / ("desktop-program-test-" + std::to_string(::getpid()));
};

TEST_F(DesktopProgramTest, AShotThatCannotBeWrittenFailsTheRunAndLeavesNoFile) {
    struct Case {
        const char* what;
        std::string path;
        rlim_t fileSizeLimit;
    };
    // The first case lets writing begin and cuts it off at 8192 bytes, too few for this picture.
    // In the other two the target itself cannot be written: its folder is never made, or the path
    // belongs to the kernel.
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
        // The failure goes to the error stream with the path, and the success line, "screenshot"
        // followed directly by the path, must be missing from the normal output.
        EXPECT_NE(game.Errors().find("screenshot not written to " + c.path), std::string::npos)
            << game.Errors();
        EXPECT_EQ(game.Output().find("screenshot " + c.path), std::string::npos) << game.Output();
        EXPECT_EQ(ShotFolderEntries(), 0u);
    }
}

TEST_F(DesktopProgramTest, AShotWrittenWholeEndsTheRunWithSuccess) {
    const fs::path shot = Dir / "shots" / "menu.png";
    ChildSettings settings;
    settings.Environment = {"SDL_AUDIODRIVER=dummy"};
    ChildProcess game(Shoot(shot.string()), settings);
    ASSERT_TRUE(game.Wait()) << game.Transcript();
    EXPECT_EQ(game.ExitCode(), 0) << game.Transcript();
    EXPECT_TRUE(game.WaitForLine("screenshot " + shot.string())) << game.Output();
    std::ifstream in(shot, std::ios::binary);
    char header[4] = {};
    in.read(header, 4);
    // A PNG file starts with one non-text byte followed by the letters PNG, so the comparison
    // skips the first byte. An empty file leaves zeros and fails.
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    EXPECT_EQ(ShotFolderEntries(), 1u);
}

// The start-up saves the balance at once but writes the local-currency keys without a save, so
// those reach the disk only through the save on the way out.
TEST_F(DesktopProgramTest, StopSignalsSaveTheGameAndEndTheWindowCleanly) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove_all(Dir / "data");
        ChildSettings settings;
        settings.Environment = {"SDL_AUDIODRIVER=dummy"};
        ChildProcess game({CARGO_TRUCK_EXE, "--windowed", "--size", "640x480", "--ads", "off", "--data-dir",
                           (Dir / "data").string()},
                          settings);
        const fs::path file = Dir / "data" / "prefs.sqlite";
        // Read once the start-up is over: a reader polling the file meanwhile would hold it
        // while the game saves, and the game retries a save it could not make a second later.
        ASSERT_TRUE(game.WaitForLine("first frame presented")) << game.Transcript();
        ASSERT_TRUE(SavedOnDisk(file, "Currency")) << "the start-up did not save: " << game.Transcript();
        EXPECT_FALSE(SavedOnDisk(file, "LocalCurrencyOne"));
        game.Signal(signal);
        ASSERT_TRUE(game.Wait()) << game.Transcript();
        EXPECT_EQ(game.ExitCode(), 0) << game.Transcript();
        EXPECT_NE(game.Output().find(std::string("stopped by SIG") + sigabbrev_np(signal)),
                  std::string::npos);
        EXPECT_EQ(engine::SqlitePreferenceStore::Open(file)->GetString("LocalCurrencyOne"), "USD 01");
    }
}

// A player's desktop: the pictures folder named in user-dirs.dirs, no data folder given, so the
// settings file is the XDG config folder's.
TEST_F(DesktopProgramTest, F12ShotsGoToThePicturesFolderUnderNamesOfTheirOwnAndF11IsKeptInTheSettings) {
    const fs::path home = Dir / "home", config = Dir / "config";
    fs::create_directories(home / "Bilder");
    fs::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    ChildSettings settings;
    settings.Environment = {"SDL_AUDIODRIVER=dummy", "CARGO_TRUCK_DATA_DIR", "HOME=" + home.string(),
                            "XDG_CONFIG_HOME=" + config.string(), "XDG_DATA_HOME=" + (Dir / "data").string()};
    ChildProcess game(
        {CARGO_TRUCK_EXE, "--windowed", "--size", "640x480", "--ads", "off", "--run-in-background"},
        settings);
    ASSERT_TRUE(game.WaitForLine("first frame presented")) << game.Transcript();
    // Keys typed at the focused window, as a player's are (not sent to it, which SDL ignores).
    ChildProcess search({"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name", "Cargo Truck"});
    ASSERT_TRUE(search.Wait()) << search.Transcript();
    const std::string id = search.Output().substr(0, search.Output().find('\n'));
    ASSERT_FALSE(id.empty()) << search.Transcript();
    ChildProcess focus({"/usr/bin/xdotool", "windowfocus", "--sync", id});
    ASSERT_TRUE(focus.Wait()) << focus.Transcript();
    // The game takes one screenshot a frame, so the second F12 waits for the first shot: under
    // load two presses typed at once can land in one frame.
    for (const char* also : {"", "F11"}) {
        std::vector<std::string> typed = {"/usr/bin/xdotool", "key", "F12"};
        if (*also) typed.emplace_back(also);
        ChildProcess keys(typed);
        ASSERT_TRUE(keys.Wait()) << keys.Transcript();
        ASSERT_TRUE(game.WaitForLine("screenshot ")) << game.Transcript();
    }
    std::vector<fs::path> shots;
    for (const fs::directory_entry& entry : fs::directory_iterator(home / "Bilder"))
        shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 2u) << game.Transcript();
    for (const fs::path& shot : shots) {
        EXPECT_EQ(shot.filename().string().rfind("cargo-truck-2", 0), 0u) << shot;
        EXPECT_GT(fs::file_size(shot), 1000u) << shot;
        EXPECT_NE(game.Output().find("screenshot " + shot.string()), std::string::npos)
            << "the game says where";
    }
    const fs::path file = config / "cargo-truck" / "settings.conf";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto readFile = [&] {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    while (readFile().find("fullscreen = yes") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_NE(readFile().find("fullscreen = yes"), std::string::npos) << readFile();
    game.Signal(SIGTERM);
    ASSERT_TRUE(game.Wait()) << game.Transcript();
    EXPECT_TRUE(fs::exists(Dir / "data" / "cargo-truck" / "prefs.sqlite"))
        << "the saved game stays where it was";
}

} // namespace
