// A recorded drive on disk: written whole and read back bit for bit, and a damaged or hostile
// file refused with its line and the reason, never half read.

#include "replay/DrivingTape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

using game::DrivingTape;
using game::TapeEvent;

// A small tape whose values the damage cases below rely on: they search its text for the seed, the
// first frame length, the names and the hash. The two equal frames are written as one line with a
// count of 2, and 1/3 and -0.123456789 have no short decimal form, so lost bits would show. The
// last event stands at step 3 of 3, outside a step, which is allowed after the last step has run.
DrivingTape SmallTape() {
    DrivingTape tape;
    tape.Seed = 4242;
    tape.Setup = {{"Offroad", 1}, {"Level", 3}};
    tape.FrameSeconds = {1.0f / 60, 1.0f / 60, 0.0171234f};
    tape.Controls = {{0, "Truck4", {0.35f, 0, -0.123456789f, false, false}},
                     {2, "Truck4", {0, 1, 1.0f / 3, true, true}}};
    tape.Events = {{TapeEvent::Kind::Call, true, 0, "EnterButton", 0},
                   {TapeEvent::Kind::Dashboard, true, 1, "StartEngine", 0},
                   {TapeEvent::Kind::Gear, true, 2, "", 1.0f / 3},
                   {TapeEvent::Kind::Press, false, 3, "CargoButton1", 0}};
    tape.Steps = 3;
    tape.EndHash = "0123456789abcdef";
    return tape;
}

TEST(DrivingTape, WrittenAndReadBackExactly) {
    const auto path = std::filesystem::temp_directory_path() / ("tape-" + std::to_string(::getpid()));
    DrivingTape tape = SmallTape();
    std::string error;
    ASSERT_TRUE(tape.Write(path.string(), error)) << error;
    std::optional<DrivingTape> back = DrivingTape::Read(path.string(), error);
    // Removed before the result is checked, so a failed read leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(back) << error;
    // Equal text covers what ToText writes; the single fields below are checked too, because a
    // value missing from the text would be missing on both sides.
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
    EXPECT_NE(error.find("/nonexistent/drive.tape"), std::string::npos) << error;
    // A folder can exist and even be opened on some systems, so it has to be refused as well as a
    // missing path.
    EXPECT_FALSE(DrivingTape::Read(std::filesystem::temp_directory_path().string(), error)) << "a folder";
}

// Replaces the first occurrence of a line's start in the small tape's text.
std::string Damaged(const std::string& from, const std::string& to) {
    std::string text = SmallTape().ToText();
    size_t at = text.find(from);
    // This check does not stop the function, but replace throws out_of_range for npos, so a case
    // whose text no longer matches the format fails loudly instead of testing an undamaged tape.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// Puts a carriage return before each line feed, as an editor on Windows may save the file.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

TEST(DrivingTape, DamagedOrHostileTextIsRefusedWithItsLine) {
    struct Case {
        const char* What;
        std::string Text;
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
        {"saved with a byte-order mark", "\xEF\xBB\xBF" + good,
         "line 1: the file starts with a byte-order mark"},
        {"Windows line ends", WithCrLf(good), "line 1: the lines end in CR LF"},
        {"one Windows line end", Damaged("seed 4242\n", "seed 4242\r\n"), "line 2: the line ends in CR LF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::string error;
        EXPECT_FALSE(DrivingTape::Parse(c.Text, error));
        // The reason is checked too, because a text refused for some other fault would pass the
        // check above without testing its case.
        EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    }
}

// Both names a writer of this process might use for its partial file.
std::vector<std::filesystem::path> PartialNames(const std::filesystem::path& tape) {
    return {tape.string() + ".partial", tape.string() + ".partial-" + std::to_string(::getpid())};
}

TEST(DrivingTape, ALinkPlantedAtThePartialFileIsNeverFollowed) {
    const auto dir = std::filesystem::temp_directory_path() / ("tape-links-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto victim = dir / "victim.txt";
    std::ofstream(victim) << "keep me";
    const auto path = dir / "drive.tape";
    // Links wait at both possible names, so the test holds whichever of them Write picks.
    for (const auto& partial : PartialNames(path))
        std::filesystem::create_symlink(victim, partial);
    std::string error;
    // Write has to fail instead of opening the existing name, as a plain open for writing would
    // follow the link and overwrite the victim.
    EXPECT_FALSE(SmallTape().Write(path.string(), error)) << "the partial file's name is taken";
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    std::ifstream in(victim);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "keep me");
    // A failed write must not leave anything under the tape's real name either.
    EXPECT_FALSE(std::filesystem::exists(path));
    std::filesystem::remove_all(dir);
}

TEST(DrivingTape, AFileLargerThanALongDriveIsRefusedUnread) {
    // Sparse: 100 MB long, no disk used. Hours of driving take less than the cap.
    const auto path = std::filesystem::temp_directory_path() / ("tape-huge-" + std::to_string(::getpid()));
    { std::ofstream(path) << "cargo-truck-drive 1\n"; }
    // Growing the file after a valid first line means the size alone is the reason to refuse it:
    // 100 * 1024 * 1024 = 104857600 bytes, the added part reading as zeros.
    std::filesystem::resize_file(path, 100L * 1024 * 1024);
    std::string error;
    EXPECT_FALSE(DrivingTape::Read(path.string(), error));
    std::filesystem::remove(path);
    // Asks for the size message, since a reader that took in the whole file would also fail, but
    // on the zeros after the first line.
    EXPECT_NE(error.find("larger than a recorded drive can be"), std::string::npos) << error;
}

} // namespace
