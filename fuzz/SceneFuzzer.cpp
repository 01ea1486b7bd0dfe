// libFuzzer target: a scene description or palette as a user's asset folder may hold it, read
// with the game's palette; a description that reads clean is built into a world.

#include "DataFuzzCheck.h"

#include "platform/engine/World.h"
#include "platform/scene/Palette.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzcheck::QuietCheckedLog();
    (void)engine::SceneBuilder::GamePalette(); // read once, from the shipped file
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::DataFile palette = engine::DataFile::Parse(text, "scenes/palette.json");
    engine::Palette::Read(palette);
    palette.ReportUnreadKeys();
    fuzzcheck::CheckIssues(palette);

    engine::DataFile file = engine::DataFile::Parse(text, "scenes/MainMenu.json");
    engine::SceneDescription scene =
        engine::SceneReader(file, engine::SceneBuilder::GamePalette(), nullptr).Read();
    fuzzcheck::CheckIssues(file);
    if (file.HasIssues()) return 0;
    engine::World world;
    engine::SceneBuilder::Build(world, scene);
    return 0;
}
