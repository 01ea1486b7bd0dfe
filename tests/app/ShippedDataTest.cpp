/*
 * Checks that the JSON files under the asset folder read without an issue, and that a damaged
 * scene in a user's folder gives way to the shipped one. The first test walks the folder and picks
 * a check by the first part of each path; the checks bring lists, captured warnings and single
 * errors into one form, a list of texts that is empty when all is well. The second test builds a
 * small asset folder, points CARGO_ASSET_DIR at it and starts the game there. That variable holds
 * for the whole process, so it has to be cleared again afterwards.
 */
#include "GameHarness.h"
#include "WarningCapture.h"

#include "core/DataProvider.h"
#include "level/LevelFile.h"
#include "platform/data/AssetFiles.h"
#include "platform/data/DataFile.h"
#include "platform/scene/Palette.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneReader.h"
#include "platform/ui/SpriteLibrary.h"
#include "vehicles/VehicleData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads one shipped file with the reader the game uses for it; returns its issues.
using Check = std::function<std::vector<std::string>(const std::string& path)>;

// The sprites are handed to the reader along with the palette, so the names in a scene are judged
// against what the game really has.
std::vector<std::string> CheckScene(const std::string& path, const engine::SpriteLibrary* sprites) {
    engine::DataFile file = engine::DataFile::Read(path);
    // What Read() returns is not needed; the problems it meets are collected in file.
    engine::SceneReader(file, engine::SceneBuilder::GamePalette(), sprites).Read();
    return file.Issues();
}

std::vector<std::string> CheckPalette(const std::string& path) {
    engine::DataFile file = engine::DataFile::Read(path);
    engine::Palette::Read(file);
    // Has to follow the palette's reading, since a key counts as unread until something has asked
    // for it.
    file.ReportUnreadKeys();
    return file.Issues();
}

// Vehicle files report through warnings, as the game reads them.
std::vector<std::string> CheckVehicle(const std::string& path) {
    // Must exist before the load, or the warnings would go past it. The file name decides the
    // loader: names starting with "trailer" go to LoadTrailer, all others to LoadTruck.
    testsupport::WarningCapture warnings;
    if (fs::path(path).filename().string().starts_with("trailer"))
        game::VehicleData::LoadTrailer(path);
    else
        game::VehicleData::LoadTruck(path);
    return warnings.Warnings;
}

// The level loader gives a level or one error text, so a failure becomes a list of one.
std::vector<std::string> CheckLevel(const std::string& path) {
    game::LevelFile::Result level = game::LevelFile::Load(path);
    if (level.Level) return {};
    return {level.Error};
}

TEST(ShippedData, EveryDataFileUnderAssetsReadsWithoutAnyIssue) {
    testsupport::GameHarness game; // the sprites the game makes
    const auto* sprites = game.World().FindService<engine::SpriteLibrary>();
    // The keys are the first part of a path below the asset folder. The catalogue lies directly in
    // it, so its own file name is its key.
    std::map<std::string, Check> checks{
        {"catalogue.json", game::DataProvider::IssuesOf},
        {"vehicles", CheckVehicle},
        {"levels", CheckLevel},
        {"scenes",
         [&](const std::string& path) {
             return fs::path(path).filename() == "palette.json" ? CheckPalette(path)
                                                                : CheckScene(path, sprites);
         }},
    };
    fs::path root = engine::AssetFiles::ShippedDirectory();
    int checked = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // For "scenes/Loading.json" this gives "scenes", for "catalogue.json" the file name
        // itself.
        std::string folder = fs::relative(entry.path(), root).begin()->string();
        SCOPED_TRACE(entry.path().string());
        auto check = checks.find(folder);
        // A data file in a new folder fails the test until a check for that folder is added to the
        // map.
        ASSERT_NE(check, checks.end())
            << "no reader checks the data files of assets/" << folder << "; add it here";
        EXPECT_EQ(check->second(entry.path().string()), std::vector<std::string>{});
        ++checked;
    }
    // Without a lower bound the test would pass on an empty folder, with nothing read: 8 + 1 + 2 =
    // 11.
    EXPECT_GE(checked, 11) << "eight vehicles, the palette and two scenes at least";
}

// The user's asset folder, with one broken scene description and a palette missing.
struct UserAssets : ::testing::Test {
    fs::path Folder = fs::temp_directory_path() / ("cargo-user-assets-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(Folder / "scenes");
        fs::copy(engine::AssetFiles::ShippedDirectory() + "/vehicles", Folder / "vehicles");
        fs::copy(engine::AssetFiles::ShippedPath("catalogue.json"), Folder / "catalogue.json");
        // The palette is the shipped one, so a colour name is judged here just as in the game's
        // own folder.
        fs::copy(engine::AssetFiles::ShippedPath("scenes/palette.json"), Folder / "scenes/palette.json");
        fs::copy(engine::AssetFiles::ShippedPath("scenes/Loading.json"), Folder / "scenes/Loading.json");
        // Correct JSON with one mistake, a colour the palette does not have. The unnamed stream
        // closes at the end of the statement, so the file is complete before the game starts.
        std::ofstream(Folder / "scenes/MainMenu.json")
            << R"({"objects": [{"name": "MenuCanvas", "kind": "canvas",
            "children": [{"name": "CoinsText", "kind": "text", "color": "Mauve"}]}]})";
        ::setenv("CARGO_ASSET_DIR", Folder.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("CARGO_ASSET_DIR");
        fs::remove_all(Folder);
    }
};

TEST_F(UserAssets, ABrokenSceneFromTheUsersFolderFallsBackToTheShippedOneWithAWarning) {
    // Made before the harness, so that warnings from the game's start are counted as well.
    testsupport::WarningCapture warnings;
    testsupport::HarnessOptions options;
    // With the consent already given, the game reaches the menu without a press.
    options.Preferences->SetString("IsPrivacyPolicyAccepted", "Yes");
    testsupport::GameHarness game(options); // the menu needs the game manager of the first scene
    ASSERT_TRUE(game.AdvanceUntil([&] { return game.World().ActiveSceneName() == "MainMenu"; }, 20));
    game.AdvanceFrames(2);
    EXPECT_TRUE(
        warnings.Saw("scenes/MainMenu.json: MenuCanvas/CoinsText.color should be a colour of the palette"));
    EXPECT_TRUE(warnings.Saw("(found \"Mauve\"); the game's own scenes/MainMenu.json is used"));
    // The two texts above are parts of one and the same warning; the count shows that nothing else
    // was reported, and that it came once.
    EXPECT_EQ(warnings.Warnings.size(), 1u) << ::testing::PrintToString(warnings.Warnings);
    EXPECT_TRUE(game.IsActive("MainMenuPanel")) << "the shipped menu is built";
}

} // namespace
