// The real programs as a player or a script starts them: stop signals, kills and the command line.

#include "ChildProcess.h"

#include "platform/backends/sqlite/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::ChildProcess;

namespace {

// Each test gets an empty data folder whose name holds the process id, so test programs running at
// the same time keep their saves apart. Tests within one process share the name, which works
// because the folder is removed after each.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() : Dir(fs::temp_directory_path() / ("program-test-" + std::to_string(::getpid()))) {
        // Clears whatever a process with the same id may have left behind, since an old
        // prefs.sqlite would change what the first start finds.
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    ~ProgramTest() override { fs::remove_all(Dir); }

    // Puts the program and its data folder in front of the caller's options, which keep their
    // order. Programs started through here in one test share Dir, and that is how a second start
    // meets the save of the first.
    std::vector<std::string> Headless(std::vector<std::string> args) const {
        args.insert(args.begin(), {CARGO_TRUCK_HEADLESS_EXE, "--data-dir", Dir.string()});
        return args;
    }

    fs::path Dir;
};

TEST_F(ProgramTest, ConsentAcceptedBeforeAKillOrAStopSignalIsKeptForTheNextStart) {
    // SIGKILL cannot be caught, so in that round the consent must already be on disk when the
    // press is reported. The other three let the program end in its own way.
    for (int signal : {SIGKILL, SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        // Consent kept from the round before would satisfy the checks at the end without a new
        // save. The folder is not made again here, so the game starts on a path that does not
        // exist yet.
        fs::remove_all(Dir);
        {
            // Pressed a second after the start-up save, as a player would; runs until stopped.
            ChildProcess game(
                Headless({"--seconds", "0", "--press", "PrivacyAcceptButton", "--press-after", "1"}));
            // The signal has to come after the press is reported; sent earlier, it could end the
            // game with no consent to keep.
            ASSERT_TRUE(game.WaitForLine("pressed PrivacyAcceptButton")) << game.Transcript();
            game.Signal(signal);
            ASSERT_TRUE(game.Wait()) << game.Transcript();
            if (signal == SIGKILL) {
                EXPECT_EQ(game.TermSignal(), SIGKILL);
            } else {
                EXPECT_EQ(game.ExitCode(), 0) << game.Transcript();
                // sigabbrev_np leaves out the prefix: for SIGTERM it gives "TERM", so the text
                // looked for is "stopped by SIGTERM".
                EXPECT_NE(game.Output().find(std::string("stopped by SIG") + sigabbrev_np(signal)),
                          std::string::npos)
                    << game.Output();
            }
        }
        // The next start goes past the consent panel to the menu without any press.
        ChildProcess next(Headless({"--seconds", "15"}));
        // Expected rather than asserted, so a start that stays at the consent panel still has its
        // exit code and its stored value checked.
        EXPECT_TRUE(next.WaitForLine("scene MainMenu")) << next.Transcript();
        ASSERT_TRUE(next.Wait());
        EXPECT_EQ(next.ExitCode(), 0);
        // Read once the program has ended, straight from the file, so the answer does not depend
        // on what the game printed.
        EXPECT_EQ(
            engine::SqlitePreferenceStore::Open(Dir / "prefs.sqlite")->GetString("IsPrivacyPolicyAccepted"),
            "Yes");
    }
}

TEST_F(ProgramTest, CommandLineValuesAreRefusedWithAMessageOrAcceptedAndNoneHangs) {
    // One command line with its outcome. Refusals end with code 2; an empty message means that
    // standard error is not looked at.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message; // a fragment of standard error for refusals
    };
    const std::string desktop = CARGO_TRUCK_EXE, headless = CARGO_TRUCK_HEADLESS_EXE;
    const std::string data = Dir.string();
    // "nan" stands beside the negative numbers because each ordered comparison with it is false,
    // so a check such as value < 0 lets it through. "5s" and "1280x720junk" begin as good values
    // and must still be refused for what follows. "hill0,offroad2" shows that one bad name refuses
    // the whole list. /proc/version is a file, so no folder can be made beneath it.
    const Case cases[] = {
        {{headless, "--seconds", "-1"}, 2, "--seconds"},
        {{headless, "--seconds", "nan"}, 2, "--seconds"},
        {{headless, "--seconds", "inf"}, 2, "--seconds"},
        {{headless, "--seconds", "1e30"}, 2, "--seconds"},
        {{headless, "--seconds", "5s"}, 2, "--seconds"},
        {{headless, "--fps", "nan"}, 2, "--fps"},
        {{headless, "--fps", "0"}, 2, "--fps"},
        {{headless, "--press-after", "-3"}, 2, "--press-after"},
        {{headless, "--data-dir", ""}, 2, "--data-dir"},
        {{headless, "--scene", "Nonexistent", "--seconds", "0"}, 2, "MainMenu"},
        {{headless, "--scene", "RenderDemo", "--seconds", "0"}, 2, "the scenes are"},
        {{headless, "--ads", "sometimes"}, 2, "--ads"},
        {{headless, "--levels", "hill3"}, 2, "--prove-levels"},
        {{headless, "--prove-levels", "--levels", "hill16"}, 2, "'hill16' is not a level"},
        {{headless, "--prove-levels", "--levels", "hill0,offroad2"}, 2, "'hill0' is not a level"},
        {{headless, "--prove-levels", "--levels", "mountain3"}, 2, "'mountain3' is not a level"},
        {{headless, "--prove-levels", "--levels", ","}, 2, "no level named"},
        {{headless, "--prove-levels", "--tapes", ""}, 2, "--tapes"},
        {{headless, "--drive", "hill"}, 2, "names more than one level"},
        {{headless, "--drive", "offroad16"}, 2, "'offroad16' is not a level"},
        {{headless, "--drive", "hill2", "--prove-levels"}, 2, "--prove-levels"},
        {{headless, "--drive-into-water"}, 2, "--drive"},
        {{headless, "--kill-at-commit", "0"}, 2, "--kill-at-commit"},
        {{headless, "--press-gap", "-1"}, 2, "--press-gap"},
        {{headless, "--prove-levels", "--tapes", "/proc/version/tapes"}, 2, "The tapes cannot be written"},
        {{desktop, "--prove-levels", "--levels", "offroad16"}, 2, "'offroad16' is not a level"},
        {{headless, "--data-dir", data, "--seconds", "0.5", "--fps", "30"}, 0, ""},
        {{headless, "--data-dir", data, "--seconds", "0"},
         0,
         ""}, // until the game quits: no press, a stop below
        {{desktop, "--headless", "--seconds", "-1"}, 2, "--seconds"},
        {{desktop, "--screenshot-after", "nan"}, 2, "--screenshot-after"},
        {{desktop, "--screenshot-after", "1e30"}, 2, "--screenshot-after"},
        {{desktop, "--quit-after", "-2"}, 2, "--quit-after"},
        {{desktop, "--size", "-5x10"}, 2, "--size"},
        {{desktop, "--size", "0x0"}, 2, "--size"},
        {{desktop, "--size", "1280x720junk"}, 2, "--size"},
        {{desktop, "--size", "1280"}, 2, "--size"},
        {{desktop, "--data-dir", ""}, 2, "--data-dir"},
        {{desktop, "--screenshot", ""}, 2, "--screenshot"},
        {{desktop, "--fps-cap", "nan"}, 2, "--fps-cap"},
        {{desktop, "--headless", "--scene", "Nonexistent", "--seconds", "0"}, 2, "Loading"},
        {{desktop, "--headless", "--data-dir", data, "--seconds", "0.5", "--size", "1280x720"}, 0, ""},
    };
    for (const Case& c : cases) {
        std::string line;
        // The quotes keep an empty argument visible in a failure message, where it shows as ''.
        for (const std::string& arg : c.args)
            line += "'" + arg + "' ";
        SCOPED_TRACE(line);
        ChildProcess program(c.args);
        // True for the accepted run with "--seconds 0", which goes on until it is stopped. Other
        // rows end in "0" too, such as "--fps 0", but they expect code 2 and so must end by
        // themselves.
        bool endless = c.args.back() == "0" && c.exitCode == 0;
        if (endless) {
            // Waiting for the first scene makes sure the game is up before SIGTERM arrives. The
            // row expects exit code 0, so the program has to handle the signal instead of dying
            // from it.
            ASSERT_TRUE(program.WaitForLine("scene Loading")) << program.Transcript();
            program.Signal(SIGTERM);
        }
        // A hang ends the whole test here; the rows after it are not run.
        ASSERT_TRUE(program.Wait(std::chrono::seconds(60))) << "still running after a minute";
        EXPECT_EQ(program.ExitCode(), c.exitCode) << program.Transcript();
        if (!c.message.empty()) {
            EXPECT_NE(program.Errors().find(c.message), std::string::npos) << program.Errors();
        }
    }
}

// A level driven headless into its water and skipped from the failure panel: the skip is told once
// its progress is saved; a kill right after the first commit ends the program there.
TEST_F(ProgramTest, ADrivenLevelSaysItsSkipOnceSavedAndAKillAtACommitEndsTheProgram) {
    // Makes the same starting point for both runs: consent given, so its panel does not stand in
    // the way, level 3 open, and a known number of coins to compare with afterwards. The lambda
    // returns nothing, as ASSERT_TRUE needs for its early return.
    auto seed = [this] {
        fs::remove_all(Dir);
        auto store = engine::SqlitePreferenceStore::Open(Dir / "prefs.sqlite");
        store->SetString("IsPrivacyPolicyAccepted", "Yes");
        store->SetInt("Currency", 5000);
        store->SetInt("Level3IsLocked", 0);
        ASSERT_TRUE(store->Save());
    };
    // The presses are listed in the order the game asks for them: first the skip button of the
    // failure panel, then the yes that confirms it.
    const std::vector<std::string> skip = {"--seconds",
                                           "60",
                                           "--fps",
                                           "50",
                                           "--drive",
                                           "hill3",
                                           "--drive-into-water",
                                           "--press",
                                           "SkipLevelButtonOnLevelFailed",
                                           "--press",
                                           "SkipLevelPanelYesButton"};
    seed();
    ChildProcess whole(Headless(skip));
    ASSERT_TRUE(whole.Wait(std::chrono::seconds(60))) << whole.Transcript();
    EXPECT_EQ(whole.ExitCode(), 0) << whole.Transcript();
    EXPECT_NE(whole.Output().find("skipped hill3 at"), std::string::npos) << whole.Output();
    {
        // The block lets go of this store before seed() deletes the folder for the second run.
        auto saved = engine::SqlitePreferenceStore::Open(Dir / "prefs.sqlite");
        // The fallback of 1 means locked, so a missing key fails this check just as a level still
        // locked does.
        EXPECT_EQ(saved->GetInt("Level4IsLocked", 1), 0);
        EXPECT_EQ(saved->GetInt("Level3IsPassed"), 1);
        EXPECT_EQ(saved->GetInt("Currency"), 5000) << "a skip pays nothing";
    }

    // Without a fresh save the first run's unlock of level 4 would still be there, and the last
    // check below would fail.
    seed();
    std::vector<std::string> killed = skip;
    killed.insert(killed.end(), {"--kill-at-commit", "1"});
    ChildProcess first(Headless(killed));
    ASSERT_TRUE(first.Wait(std::chrono::seconds(60))) << first.Transcript();
    // The test sends no signal here; the kill comes from the program's own --kill-at-commit
    // option.
    EXPECT_EQ(first.TermSignal(), SIGKILL) << first.Transcript();
    EXPECT_EQ(first.Output().find("skipped"), std::string::npos) << "killed at the start-up's save";
    // seed() writes no key for level 4, so the fallback of 1 is what an untouched level reads as.
    EXPECT_EQ(engine::SqlitePreferenceStore::Open(Dir / "prefs.sqlite")->GetInt("Level4IsLocked", 1), 1);
}

// A file-size limit fails the save instead of killing the game (SIGXFSZ); a press whose save
// failed is not reported as done, and the stop message says the save did not hold.
TEST_F(ProgramTest, AFileSizeLimitFailsTheSaveAndNothingIsReportedAsSaved) {
    testsupport::ChildSettings settings;
    settings.FileSizeLimit = 2048; // less than the saved game's first page
    // The signal is not ignored on the child's behalf. Its default action ends a process, so the
    // program itself has to see to it that a write past the limit merely fails.
    settings.IgnoreFileSizeSignal = false;
    ChildProcess game(Headless({"--seconds", "0", "--press", "PrivacyAcceptButton", "--press-after", "1"}),
                      settings);
    // The press cannot be waited for, as its line must not appear when the save fails. Reaching
    // the menu is the sign that the consent was taken in this run all the same.
    ASSERT_TRUE(game.WaitForLine("scene MainMenu")) << game.Transcript();
    game.Signal(SIGTERM);
    ASSERT_TRUE(game.Wait()) << game.Transcript();
    ASSERT_FALSE(game.TermSignal()) << "killed by " << strsignal(game.TermSignal()) << game.Transcript();
    // A stop on request counts as a normal end even when the progress could not be kept; the
    // output carries the bad news, not the exit code.
    EXPECT_EQ(game.ExitCode(), 0) << game.Transcript();
    EXPECT_EQ(game.Output().find("pressed PrivacyAcceptButton"), std::string::npos) << game.Output();
    EXPECT_NE(game.Output().find("the game could NOT be saved"), std::string::npos) << game.Output();
}

// One running game per data folder: a second copy on the same saved game says so and ends
// before it touches the save; once the first has ended, the folder is free again.
TEST_F(ProgramTest, ASecondCopyOnTheSameSavedGameSaysSoAndEnds) {
    ChildProcess first(Headless({"--seconds", "0"}));
    // The first copy must be running before the second starts, or either of them could be the one
    // that gets the folder.
    ASSERT_TRUE(first.WaitForLine("scene Loading")) << first.Transcript();
    ChildProcess second(Headless({"--seconds", "5"}));
    ASSERT_TRUE(second.Wait()) << second.Transcript();
    EXPECT_EQ(second.ExitCode(), 2) << second.Transcript();
    EXPECT_NE(second.Errors().find("already running"), std::string::npos) << second.Transcript();
    // No scene line at all shows that the second copy gave up before it loaded its first scene.
    EXPECT_EQ(second.Output().find("scene "), std::string::npos) << second.Transcript();
    first.Signal(SIGTERM);
    ASSERT_TRUE(first.Wait()) << first.Transcript();
    // The refused copy must not have disturbed the first, which still saves when it is stopped.
    EXPECT_NE(first.Output().find("the game is saved"), std::string::npos) << first.Transcript();
    ChildProcess third(Headless({"--seconds", "1"}));
    ASSERT_TRUE(third.Wait()) << third.Transcript();
    EXPECT_EQ(third.ExitCode(), 0) << third.Transcript();
}

// A development start in a later scene runs on the default choices (the saved truck and trailer,
// the first level) instead of stopping on a missing game manager.
TEST_F(ProgramTest, ALaterStartSceneRunsWithTheDefaultChoices) {
    for (const std::string scene : {"MainMenu", "GamePlay"}) {
        // The four runs share one data folder, so each after the first starts on the save its
        // predecessors left.
        for (const std::string program : {CARGO_TRUCK_HEADLESS_EXE, CARGO_TRUCK_EXE}) {
            SCOPED_TRACE(program + " --scene " + scene);
            std::vector<std::string> args = {program, "--data-dir", Dir.string(), "--scene",
                                             scene,   "--seconds",  "3"};
            // The desktop program needs --headless to run without a window; it goes right behind
            // the program's name, at place 1.
            if (program == CARGO_TRUCK_EXE) args.insert(args.begin() + 1, "--headless");
            ChildProcess game(args);
            EXPECT_TRUE(game.WaitForLine("scene " + scene)) << game.Transcript();
            ASSERT_TRUE(game.Wait(std::chrono::seconds(60))) << "still running after a minute";
            EXPECT_EQ(game.ExitCode(), 0) << game.Transcript();
            // Looks for an assertion that was printed although the program went on and ended with
            // code 0.
            EXPECT_EQ(game.Errors().find("assertion"), std::string::npos) << game.Errors();
        }
    }
    // A press asked for at once waits until the menu's stand is filled (0.1 s), then is done.
    ChildProcess game({CARGO_TRUCK_HEADLESS_EXE, "--data-dir", Dir.string(), "--scene", "MainMenu", "--press",
                       "TruckRightArrow", "--seconds", "1"});
    ASSERT_TRUE(game.WaitForLine("pressed TruckRightArrow")) << game.Transcript();
    ASSERT_TRUE(game.Wait(std::chrono::seconds(60)));
    const size_t at = game.Output().find("pressed TruckRightArrow at ");
    ASSERT_NE(at, std::string::npos);
    // 27 is the length of "pressed TruckRightArrow at ", so the text left begins with the time.
    // std::stod reads the number and stops at the first character that does not belong to it.
    EXPECT_GE(std::stod(game.Output().substr(at + 27)), 0.1) << game.Output();
}

} // namespace
