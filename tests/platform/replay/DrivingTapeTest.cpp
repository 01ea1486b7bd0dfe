// A recorded drive on disk: written whole and read back bit for bit, and a damaged or hostile
// file refused with its line and the reason, never half read.

#include "platform/replay/DrivingTape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

using engine::DrivingTape;
using engine::TapeEvent;

// Three frames and three steps with at least one of each kind of record. The damage cases below
// search for exact pieces of this tape's text, so a change to a value here can mean changing them
// too.
DrivingTape SmallTape() {
    DrivingTape tape;
    tape.Seed = 4242;
    tape.Setup = {{"Offroad", 1}, {"Level", 3}};
    // Two equal lengths followed by a different one: the text folds equal neighbours into one
    // record with a count, seen below as a frame record ending in 2, and the third needs a record
    // of its own.
    tape.FrameSeconds = {1.0f / 60, 1.0f / 60, 0.0171234f};
    // Values such as 1.0f / 3 have no short decimal form, so a tape that rounded its numbers would
    // fail the exact comparisons. No controls are given for step 1.
    tape.Controls = {{0, "Truck4", {0.35f, 0, -0.123456789f, false, false}},
                     {2, "Truck4", {0, 1, 1.0f / 3, true, true}}};
    // The gear event has an empty name and carries a value, and the last event lies outside a step
    // at number 3, one past the last step, which counts from 0.
    tape.Events = {{TapeEvent::Kind::Call, true, 0, "EnterButton", 0},
                   {TapeEvent::Kind::Dashboard, true, 1, "StartEngine", 0},
                   {TapeEvent::Kind::Gear, true, 2, "", 1.0f / 3},
                   {TapeEvent::Kind::Press, false, 3, "CargoButton1", 0}};
    tape.Steps = 3;
    tape.EndHash = "0123456789abcdef";
    return tape;
}

TEST(DrivingTape, WrittenAndReadBackExactly) {
    // The process number in the name keeps test runs at the same time from writing over each
    // other's file.
    const auto path = std::filesystem::temp_directory_path() / ("tape-" + std::to_string(::getpid()));
    DrivingTape tape = SmallTape();
    std::string error;
    ASSERT_TRUE(tape.Write(path.string(), error)) << error;
    std::optional<DrivingTape> back = DrivingTape::Read(path.string(), error);
    // Removed before the assertion, so a failed read leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(back) << error;
    // Comparing the text covers all that a tape writes; the checks after it guard against a value
    // that is lost in both texts alike.
    EXPECT_EQ(back->ToText(), tape.ToText());
    EXPECT_EQ(back->Seed, 4242u);
    ASSERT_EQ(back->FrameSeconds.size(), 3u);
    EXPECT_EQ(back->FrameSeconds[2], 0.0171234f) << "the exact bits of every frame's length";
    ASSERT_EQ(back->Controls.size(), 2u);
    EXPECT_EQ(back->Controls[0].Controls.Steer, -0.123456789f);
    EXPECT_TRUE(back->Controls[1].Controls.Handbrake);
    ASSERT_EQ(back->Events.size(), 4u);
    EXPECT_EQ(back->Events[2].Value, 1.0f / 3);
    EXPECT_FALSE(back->Events[3].InStep);
    EXPECT_EQ(back->Events[3].Name, "CargoButton1");
}

TEST(DrivingTape, AFileThatCannotBeReadIsRefusedByName) {
    std::string error;
    EXPECT_FALSE(DrivingTape::Read("/nonexistent/drive.tape", error));
    // The message must name the path, so a user can tell which file was refused.
    EXPECT_NE(error.find("/nonexistent/drive.tape"), std::string::npos) << error;
    EXPECT_FALSE(DrivingTape::Read(std::filesystem::temp_directory_path().string(), error)) << "a folder";
}

// Replaces the first occurrence of a line's start in the small tape's text.
std::string Damaged(const std::string& from, const std::string& to) {
    std::string text = SmallTape().ToText();
    size_t at = text.find(from);
    // If the format changes and the piece is no longer found, this fails and replace then throws
    // for a position past the end, so a case cannot pass on undamaged text.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(DrivingTape, DamagedOrHostileTextIsRefusedWithItsLine) {
    struct Case {
        const char* What;
        std::string Text;
        // A part of the expected message, so each case must fail for its own reason and not merely
        // fail.
        const char* Reason;
    };
    const std::string good = SmallTape().ToText();
    const std::vector<Case> cases = {
        {"another file", "PNG\n" + good, "line 1: not a recorded drive"},
        {"empty", "", "line 1:"},
        {"cut short", good.substr(0, good.find("end ")), "cut short"},
        {"no seed", Damaged("seed 4242\n", ""), "no seed"},
        {"unknown record", Damaged("seed 4242", "seed 4242\nexec rm -rf /"), "line 3: unknown record 'exec'"},
        {"throttle past full", Damaged("controls 0 Truck4 0x1.6666", "controls 0 Truck4 0x1.6666p+3 "),
         "line 7: '0x1.6666p+3' is not a number from 0 to 1"},
        {"not a number", Damaged("controls 0 Truck4", "controls 0 Truck4 nan"), "is not a number"},
        {"infinite frame", Damaged("frame 0x1.111112p-6 2", "frame inf 2"), "is not a number"},
        {"negative step", Damaged("controls 2 ", "controls -2 "), "not a whole number"},
        {"steps backwards", Damaged("end ", "controls 1 Truck4 0 0 0 0 0\nend "), "the steps go backwards"},
        {"a path for a name", Damaged("CargoButton1", "../../etc/passwd"), "is not a name"},
        {"trailing words", Damaged("seed 4242", "seed 4242 4243"), "unexpected '4243'"},
        {"frames miscounted", Damaged("end 3 ", "end 4 "), "counts 4 frames, the tape has 3"},
        {"hash not hex", Damaged("0123456789abcdef", "0123456789abcdeg"), "16 hex digits"},
        {"controls past the end", Damaged("end 3 3", "end 3 2"), "after the last step"},
        {"huge frame count", Damaged("frame 0x1.111112p-6 2", "frame 0x1.111112p-6 99999999999"),
         "whole number"},
        {"a very long line", Damaged("seed 4242", "seed 4242\nsetup " + std::string(300, 'a') + " 1"),
         "too long"},
        {"more after the end", good + "seed 1\n", "after the end line"},
    };
    // The trace adds the case's name to a failure, as all cases share the same two checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::string error;
        EXPECT_FALSE(DrivingTape::Parse(c.Text, error));
        EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    }
}

} // namespace
