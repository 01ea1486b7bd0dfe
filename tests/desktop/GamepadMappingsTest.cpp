/*
 * Checks which controller mapping SDL ends up using when it comes from a file, from the
 * environment or from neither. A virtual joystick is attached first, and its GUID goes into the
 * mapping lines. Each SdlInput is then built in its own scope, and the name SDL reports for the
 * pad tells which mapping won.
 */
#include "WarningCapture.h"
#include "platform/backends/sdl/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
namespace fs = std::filesystem;

// A pad SDL does not know: a virtual joystick of no known kind, with a pad's sticks and buttons.
class UnknownPad {
public:
    UnknownPad() {
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = 6;
        desc.nbuttons = 12;
        desc.vendor_id = 0x1234;
        desc.product_id = 0x5678;
        desc.name = "Odd Pad";
        Index = SDL_JoystickAttachVirtualEx(&desc);
        char text[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(Index), text, sizeof text);
        Guid = text;
    }
    ~UnknownPad() {
        SDL_JoystickDetachVirtual(Index);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // Ends in a comma without a newline, so a caller can append another field, such as
    // "platform:Linux,", or finish the line.
    std::string Mapping(const std::string& name) const {
        return Guid + "," + name + ",a:b0,b:b1,x:b2,y:b3,start:b7,leftx:a0,lefty:a1,righttrigger:a5,";
    }
    int Index = -1;
    std::string Guid;
};

class GamepadMappingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = fs::path(::testing::TempDir()) /
              ("pads-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(Dir);
        // A mapping inherited from the shell could otherwise decide the result.
        unsetenv("SDL_GAMECONTROLLERCONFIG");
    }
    void TearDown() override {
        unsetenv("SDL_GAMECONTROLLERCONFIG");
        fs::remove_all(Dir);
    }
    // Empty when SDL has no mapping for the pad, and also when it has one but gives no name.
    std::string NameSeen(const UnknownPad& pad) {
        if (!SDL_IsGameController(pad.Index)) return "";
        const char* name = SDL_GameControllerNameForIndex(pad.Index);
        return name ? name : "";
    }
    fs::path Dir;
};

TEST_F(GamepadMappingsTest, APadSdlDoesNotKnowWorksFromTheMappingsFileAndTheEnvironmentWins) {
    UnknownPad pad;
    ASSERT_GE(pad.Index, 0) << SDL_GetError();
    const fs::path file = Dir / "gamecontrollerdb.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before an
    // SdlInput reads it.
    std::ofstream(file) << "# my pads\n" << pad.Mapping("File Pad") << "platform:Linux,\nnot a mapping\n";
    {
        engine::sdl::SdlInput input;
        EXPECT_EQ(NameSeen(pad), "") << "unknown without a mapping";
    }
    {
        engine::sdl::SdlInput input(file.string());
        EXPECT_EQ(NameSeen(pad), "File Pad");
    }
    // Set before the next input is built, because SDL reads this variable when its controller
    // support starts.
    setenv("SDL_GAMECONTROLLERCONFIG", (pad.Mapping("Env Pad") + "\n").c_str(), 1);
    {
        engine::sdl::SdlInput input(file.string());
        EXPECT_EQ(NameSeen(pad), "Env Pad") << "the run's own mapping wins over the kept one";
    }
    {
        engine::sdl::SdlInput input((Dir / "missing.txt").string());
        EXPECT_EQ(NameSeen(pad), "Env Pad");
    }
}

TEST_F(GamepadMappingsTest, AMappingsPathThatIsNoFileIsReportedAndIgnored) {
    testsupport::WarningCapture warnings;
    // SetUp created this directory, so the path exists and the warning is about its kind, not its
    // absence.
    engine::sdl::SdlInput input(Dir.string());
    EXPECT_TRUE(warnings.Saw("is not a regular file"));
}

} // namespace
