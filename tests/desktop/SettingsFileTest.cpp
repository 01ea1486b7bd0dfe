/*
 * Checks the path of the player's settings file from text to game and back. Parse and Format turn
 * text into optional values and back, where an unset value differs from one set to false or 0.
 * Load and Save add the disk and report trouble as warnings instead of stopping the game.
 * DesktopSettings joins the file to the saved game: the file's values are applied once, and later
 * changes in the game are watched for and written back.
 */
#include "app/SettingsFile.h"
#include "WarningCapture.h"
#include "app/DesktopSettings.h"
#include "app/FramePacer.h"
#include "core/GameUtils.h"
#include "platform/prefs/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using app::PlayerSettings;
using app::SettingsFile;

namespace {
namespace fs = std::filesystem;

// Dir is only cleared here, not created. A test that puts files in it by hand makes it first,
// while the others leave that to the code under test.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = fs::path(::testing::TempDir()) /
              ("settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }
    std::string Read(const fs::path& path) {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path Dir;
};

TEST_F(SettingsFileTest, ReadsEveryValueAndReportsEachLineItCannotRead) {
    std::vector<std::string> problems;
    PlayerSettings s = SettingsFile::Parse("# a comment\n"
                                           "window-size = 1600x900   # after the value\n"
                                           "fullscreen=yes\n"
                                           "\n"
                                           "frame-cap = auto\n"
                                           "quality = 7\n"
                                           "sound = off\r\n"
                                           "volume = 11\n"
                                           "just words\n",
                                           problems);
    EXPECT_EQ(s.WindowSize, std::make_pair(1600, 900));
    EXPECT_EQ(s.Fullscreen, true);
    EXPECT_EQ(s.FrameCap, app::FramePacer::Automatic);
    EXPECT_FALSE(s.Quality) << "out of range: left out";
    EXPECT_EQ(s.Sound, false);
    // Stops the test on a wrong count, since the lines below index into the list. The problems
    // come in the order of the lines.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], "line 6: quality '7' is not 0, 1 or 2");
    EXPECT_NE(problems[1].find("line 8: 'volume' is no setting"), std::string::npos);
    EXPECT_NE(problems[2].find("line 9:"), std::string::npos);
}

TEST_F(SettingsFileTest, BadValuesAreLeftOut) {
    // Each value is nearly right: a size that is too small, a number with letters after it, a 1
    // where a word such as on or off belongs. Each must give exactly one problem and leave the
    // settings as if the line were absent, so 60fps must not pass as 60.
    const std::pair<const char*, const char*> cases[] = {
        {"window-size", "10x10"}, {"window-size", "big"}, {"fullscreen", "maybe"}, {"frame-cap", "-1"},
        {"frame-cap", "60fps"},   {"quality", ""},        {"sound", "1"},
    };
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(std::string(key) + " = " + value);
        std::vector<std::string> problems;
        EXPECT_EQ(SettingsFile::Parse(std::string(key) + " = " + value + "\n", problems), PlayerSettings{});
        EXPECT_EQ(problems.size(), 1u);
    }
}

TEST_F(SettingsFileTest, WhatIsWrittenReadsBackTheSame) {
    // The values stand in the order window size, fullscreen, frame cap, quality, sound. The second
    // case sets fullscreen to false and the frame cap to 0, which must come back as set values and
    // not as unset ones.
    const PlayerSettings cases[] = {
        {},
        {std::make_pair(800, 600), false, 0, 2, true},
        {std::nullopt, true, app::FramePacer::Automatic, std::nullopt, false},
    };
    for (const PlayerSettings& s : cases) {
        std::vector<std::string> problems;
        EXPECT_EQ(SettingsFile::Parse(SettingsFile::Format(s), problems), s);
        EXPECT_TRUE(problems.empty());
    }
    // An unset value is written as a commented line, so a player sees the name and a possible
    // value, while Parse skips it and the value stays unset.
    EXPECT_NE(SettingsFile::Format({}).find("# quality = 1"), std::string::npos)
        << "unset: shown as a comment";
}

TEST_F(SettingsFileTest, ABrokenOrUnreadableFileIsReportedAndIgnored) {
    fs::create_directories(Dir);
    SettingsFile missing(Dir / "none.conf");
    EXPECT_EQ(missing.Load(), PlayerSettings{});

    // The escape \x02 ends at the g because that is no hexadecimal digit; a word starting with a
    // to f would be swallowed into the escape.
    std::ofstream(Dir / "broken.conf") << "\x01\x02garbage\nsound = off\n";
    testsupport::WarningCapture warnings;
    EXPECT_EQ(SettingsFile(Dir / "broken.conf").Load().Sound, false) << "the readable line still counts";
    // The warning names the file as well as the line, so a player can find what to mend.
    EXPECT_TRUE(warnings.Saw((Dir / "broken.conf").string() + " line 1"));

    // A folder under the file's name gives the defaults and a warning, like other unreadable
    // input, and not an error.
    fs::create_directories(Dir / "folder.conf");
    EXPECT_EQ(SettingsFile(Dir / "folder.conf").Load(), PlayerSettings{});
    EXPECT_TRUE(warnings.Saw("not a regular file"));
}

TEST_F(SettingsFileTest, ItLivesInTheXdgConfigFolderUnlessADataFolderIsGiven) {
    struct Case {
        std::string Option;
        std::map<std::string, std::string> Env;
        fs::path Expected;
    };
    // A data folder, from the option or from CARGO_TRUCK_DATA_DIR, holds settings.conf directly; a
    // config folder gets a cargo-truck folder in between. The option wins over XDG_CONFIG_HOME,
    // and a relative XDG_CONFIG_HOME is ignored in favour of .config under HOME. With nothing to
    // go by the path is empty.
    const Case cases[] = {
        {"", {{"HOME", "/home/p"}}, "/home/p/.config/cargo-truck/settings.conf"},
        {"", {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "/cfg"}}, "/cfg/cargo-truck/settings.conf"},
        {"",
         {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "relative"}},
         "/home/p/.config/cargo-truck/settings.conf"},
        {"/save", {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "/cfg"}}, "/save/settings.conf"},
        {"", {{"HOME", "/home/p"}, {"CARGO_TRUCK_DATA_DIR", "/data"}}, "/data/settings.conf"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        auto env = [&](const char* name) -> const char* {
            auto it = c.Env.find(name);
            return it == c.Env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(SettingsFile::Resolve(c.Option, env), c.Expected);
    }
}

TEST_F(SettingsFileTest, TheFilesQualityAndSoundGoToTheSavedGameAndChangesInTheGameComeBack) {
    // Nothing is on disk at first: the loaded values are made up here, and the file appears only
    // when DesktopSettings writes it.
    SettingsFile file(Dir / "settings.conf");
    PlayerSettings loaded;
    loaded.Quality = 2;
    loaded.WindowSize = std::make_pair(1024, 768);
    engine::MemoryPreferenceStore prefs;
    prefs.SetInt(game::GameUtils::TAG_GRAPHICS, 0);
    prefs.SetInt(game::GameUtils::TAG_SOUND, 0);
    prefs.SetInt("Coins", 500);
    app::DesktopSettings settings(file.FilePath(), loaded);
    // Quality is set in both places, 2 in the file and 0 in the saved game, and the file wins.
    // Sound is set only in the saved game, so it is left alone.
    settings.ApplyToSavedGame(prefs);
    EXPECT_EQ(prefs.GetInt(game::GameUtils::TAG_GRAPHICS), 2) << "the file was edited last";
    EXPECT_EQ(prefs.GetInt(game::GameUtils::TAG_SOUND), 0) << "not in the file: the saved game's stays";
    EXPECT_EQ(prefs.GetInt("Coins"), 500);

    // The quality just copied from the file must not count as a change made in the game.
    settings.Watch(prefs);
    EXPECT_FALSE(fs::exists(file.FilePath())) << "nothing changed yet: nothing written";
    prefs.SetInt(game::GameUtils::TAG_SOUND, 1); // the settings panel
    settings.Watch(prefs);
    // One changed value writes the whole set, so the quality and window size that came from the
    // file must survive next to the new sound value.
    PlayerSettings written = file.Load();
    EXPECT_EQ(written.Sound, true);
    EXPECT_EQ(written.Quality, 2);
    EXPECT_EQ(written.WindowSize, std::make_pair(1024, 768));
    EXPECT_FALSE(written.Fullscreen) << "never changed: left to the default";

    // Window changes reach the file without a call to Watch, since they are not kept in the saved
    // game.
    settings.FullscreenChanged(true);
    settings.WindowResized(1300, 700);
    written = file.Load();
    EXPECT_EQ(written.Fullscreen, true);
    EXPECT_EQ(written.WindowSize, std::make_pair(1300, 700));
    EXPECT_EQ(prefs.GetInt(game::GameUtils::TAG_GRAPHICS), 2);
}

TEST_F(SettingsFileTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays) {
    fs::create_directories(Dir);
    // A regular file stands where the parent folder would have to be, so neither the folder nor
    // the settings file can be created.
    std::ofstream(Dir / "blocker") << "a file where the folder should be";
    testsupport::WarningCapture warnings;
    EXPECT_FALSE(SettingsFile(Dir / "blocker" / "settings.conf").Save({}));
    EXPECT_TRUE(warnings.Saw("settings not written"));
    EXPECT_EQ(Read(Dir / "blocker"), "a file where the folder should be");
}

} // namespace
