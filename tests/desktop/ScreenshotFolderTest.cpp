/*
 * Checks where screenshots go and what they are called. The folder is resolved from an environment
 * and a user-dirs.dirs file that the fixture makes up inside a temporary home, so the player's
 * real folders play no part. Names are then reserved by creating the files, which is what keeps
 * two shots of the same second apart.
 */
#include "app/ScreenshotFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using app::ScreenshotFolder;

namespace {
namespace fs = std::filesystem;

// The home is named after the running test, so tests do not meet each other's files. Bilder exists
// from the start, while the data folder is never made: the tests compare only its path.
class ScreenshotFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Home = fs::path(::testing::TempDir()) /
               ("shots-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(Home);
        fs::create_directories(Home / ".config");
        fs::create_directories(Home / "Bilder");
    }
    void TearDown() override { fs::remove_all(Home); }
    // Stands in for getenv, with null for an unset name. HOME is always the temporary one, and the
    // returned pointers stay valid because the map outlives the call.
    fs::path Resolve(std::map<std::string, std::string> env) {
        env["HOME"] = Home.string();
        return ScreenshotFolder::Resolve(Home / "data", [&](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        });
    }
    // Opening the stream truncates the file, so each call replaces the line before it. The
    // temporary stream closes at the end of the statement, so the text is on disk before Resolve
    // reads it.
    void UserDirs(const std::string& line) {
        std::ofstream(Home / ".config" / "user-dirs.dirs") << line << "\n";
    }
    fs::path Home;
};

TEST_F(ScreenshotFolderTest, ReadsThePicturesFolderAsXdgUserDirDoes) {
    const std::string home = "/home/p";
    struct Case {
        std::string Text;
        std::optional<fs::path> Expected;
    };
    // Only a quoted value that is absolute or starts with $HOME as a whole word counts:
    // $HOMEWORK/x must not turn into /home/pWORK/x.
    const Case cases[] = {
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/p/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/pictures\"", "/srv/pictures"},
        {"XDG_PICTURES_DIR=\"$HOME\"", "/home/p"},
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"relative\"", std::nullopt},
        {"XDG_PICTURES_DIR=$HOME/Unquoted", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenshotFolder::UserDirectory(c.Text, "PICTURES", home), c.Expected) << c.Text;
}

TEST_F(ScreenshotFolderTest, ThePicturesFolderElseTheDataFolder) {
    UserDirs("XDG_PICTURES_DIR=\"$HOME/Bilder\"");
    EXPECT_EQ(Resolve({}), Home / "Bilder");
    EXPECT_EQ(Resolve({{"XDG_CONFIG_HOME", (Home / "elsewhere").string()}}), Home / "data")
        << "no user-dirs there";
    // The variable itself is enough here, without a user-dirs file in the config folder.
    EXPECT_EQ(Resolve({{"XDG_CONFIG_HOME", (Home / "elsewhere").string()},
                       {"XDG_PICTURES_DIR", (Home / "Bilder").string()}}),
              Home / "Bilder");
    UserDirs("XDG_PICTURES_DIR=\"$HOME\""); // switched off
    EXPECT_EQ(Resolve({}), Home / "data");
    // A folder that is named but does not exist is passed over.
    UserDirs("XDG_PICTURES_DIR=\"$HOME/Missing\"");
    EXPECT_EQ(Resolve({}), Home / "data");
}

TEST_F(ScreenshotFolderTest, ShotsInOneSecondGetNamesOfTheirOwn) {
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, so 127 and 0 mean January 2027. With tm_isdst at
    // -1 mktime works out daylight saving itself, so the local time stays 16:30:05.
    when.tm_year = 127;
    when.tm_mon = 0;
    when.tm_mday = 2;
    when.tm_hour = 16;
    when.tm_min = 30;
    when.tm_sec = 5;
    when.tm_isdst = -1;
    std::time_t t = std::mktime(&when);
    // Neither folder level exists yet, so the first call has to make both.
    fs::path first = ScreenshotFolder::ReserveName(Home / "new" / "folder", t);
    fs::path second = ScreenshotFolder::ReserveName(Home / "new" / "folder", t);
    EXPECT_EQ(first.filename(), "cargo-truck-20270102-163005.png");
    EXPECT_EQ(second.filename(), "cargo-truck-20270102-163005-2.png");
    EXPECT_TRUE(fs::exists(first) && fs::exists(second));
    std::ofstream(Home / "file") << "x";
    EXPECT_TRUE(ScreenshotFolder::ReserveName(Home / "file", t).empty()) << "no folder can be made there";
}

} // namespace
