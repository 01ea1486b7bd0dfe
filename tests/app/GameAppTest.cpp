/*
 * Checks where the game keeps its data and that the saved game outlives a run. The folder choice
 * is tested as a plain function with a made-up environment; the other tests run a real GameApp,
 * start it and in most cases step some frames. To see what reached the disk they open a second
 * store on the same prefs.sqlite instead of asking the game.
 */
#include "WarningCapture.h"

#include "app/DataDirectory.h"
#include "app/GameApp.h"

#include "platform/app/AppServices.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(DataDirectory, OptionThenVariableThenXdgThenHome) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        std::string option;
        Env env;
        fs::path expected;
    };
    // From the third row on, the sources drop out one by one. A relative XDG_DATA_HOME is passed
    // over in favour of HOME, a variable set to an empty text counts as not set, and with nothing
    // to go by the result is an empty path.
    const Case cases[] = {
        {"/opt/saves", {{"CARGO_TRUCK_DATA_DIR", "/var/x"}, {"XDG_DATA_HOME", "/xdg"}}, "/opt/saves"},
        {"", {{"CARGO_TRUCK_DATA_DIR", "/var/x"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/var/x"},
        {"", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/cargo-truck"},
        {"", {{"XDG_DATA_HOME", "relative/xdg"}, {"HOME", "/home/p"}}, "/home/p/.local/share/cargo-truck"},
        {"", {{"CARGO_TRUCK_DATA_DIR", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/cargo-truck"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        // Stands in for getenv and, like it, returns null for a variable that is not set, so the
        // process environment is left alone. The pointer stays valid because it points into the
        // case's own map.
        auto lookup = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(app::ResolveDataDirectory(c.option, lookup), c.expected) << c.expected;
    }
}

class GameAppTest : public ::testing::Test {
protected:
    // Clears what an earlier run with the same process id may have left, but does not create the
    // folder: that is up to the game, or to a test that needs a file there first.
    GameAppTest() : Dir(fs::temp_directory_path() / ("game-app-test-" + std::to_string(::getpid()))) {
        fs::remove_all(Dir);
    }
    ~GameAppTest() override { fs::remove_all(Dir); }

    // Names the folder explicitly, which takes precedence over the environment of whoever runs the
    // tests.
    app::GameOptions Options() const {
        app::GameOptions options;
        options.DataDirectory = Dir.string();
        return options;
    }

    fs::path Dir;
};

TEST_F(GameAppTest, SavedGameLivesInTheDataDirectoryAndIsSavedOnExit) {
    {
        app::GameApp game(Options());
        game.Start();
        for (int i = 0; i < 10; ++i)
            game.Frame(1.0f / 60);
        // Start-up saved the balance; the local-currency keys wait for the next save.
        auto onDisk = engine::SqlitePreferenceStore::Open(Dir / "prefs.sqlite");
        EXPECT_EQ(onDisk->GetInt("Currency"), 100);
        EXPECT_FALSE(onDisk->HasKey("LocalCurrencyOne"));
        // LocalCurrencyOne was not on disk a moment ago and is there on reopening, so it is the
        // shutdown that writes the waiting keys.
        game.Shutdown();
    }
    auto reopened = engine::SqlitePreferenceStore::Open(Dir / "prefs.sqlite");
    EXPECT_EQ(reopened->GetString("LocalCurrencyOne"), "USD 01");
    // The fallback is 1, so a missing key would fail the check; 0 must really have been stored.
    EXPECT_EQ(reopened->GetInt("Level1IsLocked", 1), 0);
}

TEST_F(GameAppTest, DamagedSavedGameStartsTheGameFromDefaults) {
    fs::create_directories(Dir);
    // 3000 bytes of the same value, which cannot be an SQLite file because the format's header is
    // missing.
    std::ofstream(Dir / "prefs.sqlite", std::ios::binary) << std::string(3000, '\x07');
    testsupport::WarningCapture warnings;
    {
        app::GameApp game(Options());
        game.Start();
        game.Frame(1.0f / 60);
        EXPECT_EQ(game.GetWorld().Service<engine::PreferenceStore>().GetInt("Currency"), 100);
    }
    EXPECT_TRUE(warnings.Saw("damaged"));
    // The damaged file has been replaced by a readable one, with the same starting balance of 100
    // that the running game reported.
    EXPECT_EQ(engine::SqlitePreferenceStore::Open(Dir / "prefs.sqlite")->GetInt("Currency"), 100);
}

TEST_F(GameAppTest, VariableChoosesTheFolderWhenNoOptionDoes) {
    const char* previous = std::getenv("CARGO_TRUCK_DATA_DIR");
    // Copied, because the text getenv points to may change once setenv is called.
    std::string saved = previous ? previous : "";
    ::setenv("CARGO_TRUCK_DATA_DIR", (Dir / "from-env").c_str(), 1);
    {
        app::GameApp game(app::GameOptions{});
        game.Start();
        game.Frame(1.0f / 60);
    }
    // Puts the variable back for later tests in this process. A variable that was not set is
    // removed again and not left empty.
    if (previous)
        ::setenv("CARGO_TRUCK_DATA_DIR", saved.c_str(), 1);
    else
        ::unsetenv("CARGO_TRUCK_DATA_DIR");
    EXPECT_TRUE(fs::exists(Dir / "from-env" / "prefs.sqlite"));
}

TEST_F(GameAppTest, QuitGoesThroughTheAppServices) {
    app::GameOptions options = Options();
    options.ApplicationId = "com.example.other";
    app::GameApp game(options);
    game.Start();
    auto& services = game.GetWorld().Service<engine::AppServices>();
    EXPECT_EQ(services.ApplicationIdentifier(), "com.example.other");
    EXPECT_FALSE(game.QuitRequested());
    // Quit leaves a request for whoever runs the frame loop to read; it does not end the process
    // or destroy the game.
    services.Quit();
    EXPECT_TRUE(game.QuitRequested());
}

} // namespace
