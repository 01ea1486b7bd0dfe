/*
 * Checks which links the application services agree to open, how a refusal is logged, and how the
 * desktop services start their opener program. The link rules are tried on the recording services,
 * which keep a list of opened links. The desktop tests put a small shell script in a temporary
 * folder and pass its path as the opener. The script leaves a file behind, so a test must wait for
 * the script to end before reading what it was given.
 */
#include "WarningCapture.h"

#include "platform/app/RecordingAppServices.h"
#include "platform/backends/desktop/DesktopAppServices.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using engine::AppServices;
using engine::DesktopAppServices;
using engine::RecordingAppServices;
using testsupport::WarningCapture;

namespace {

TEST(AppServicesLinks, OnlyWebAndStoreLinksAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://cargo-truck.example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/a?b=c#d", true},
        {"https://play.google.com/store/apps/details?id=com.example.game", true},
        {"market://details?id=com.example.cargotruck", true},
        {"MARKET://details?id=com.example.cargotruck", true},
        {"market://details?id=com.example.game&referrer=menu", true},
        {"https://example.com/a;b$(id)'q'", true}, // legal link characters, passed on as they are
        {"", false},
        {"example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/file", false},
        {"market://search?q=pub:Example", false},
        {"market://details?id=", false},
        {"market://details?id=com.example;rm", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--option", false},
        {"https://example.com/`id`", false},
        {"-https://example.com", false},
        {"https://ex\xc3\xa4mple.com", false},
    };
    for (const Case& c : cases) {
        // Fresh services and a fresh capture for each link: the count is then exactly 0 or 1, and
        // a warning about an earlier link cannot pass for one about this link.
        RecordingAppServices services;
        WarningCapture warnings;
        EXPECT_EQ(services.OpenUrl(c.url), c.opened) << c.url;
        EXPECT_EQ(services.OpenedUrls().size(), c.opened ? 1u : 0u) << c.url;
        // Checked both ways: a refused link must be logged, and an opened one must not be.
        EXPECT_EQ(warnings.Saw("not opening"), !c.opened) << c.url;
    }
}

TEST(AppServicesLinks, ARefusedLinkIsLoggedShortAndPrintable) {
    RecordingAppServices services;
    WarningCapture warnings;
    // The scheme gets the link refused; the escape sequence and line break would garble a terminal
    // or fake a second log line if copied as they are. The length is 11 + 5 + 102400 = 102416, so
    // the warning must contain "102416 characters" while itself staying under 300.
    const std::string link = "javascript:\x1b[2J\n" + std::string(100 * 1024, 'a');
    EXPECT_FALSE(services.OpenUrl(link));
    ASSERT_EQ(warnings.Warnings.size(), 1u);
    const std::string& line = warnings.Warnings.front();
    EXPECT_LT(line.size(), 300u);
    EXPECT_EQ(line.find_first_of("\x1b\n"), std::string::npos);
    EXPECT_NE(line.find(std::to_string(link.size()) + " characters"), std::string::npos);
}

TEST(AppServicesLinks, TheWarningSaysWhyALinkIsRefused) {
    struct Case {
        std::string url;
        const char* reason;
    };
    // The address before the padding has 20 characters, so 3000 more give the 3020 named in the
    // first reason.
    const Case cases[] = {
        {"https://example.com/" + std::string(3000, 'a'),
         "the link is too long (3020 characters, at most 2048)"},
        {"https://example.com/a b", "a link holds only printable ASCII, without spaces or quotes"},
        {"ftp://example.com/file", "only http, https and store links are opened"},
    };
    for (const Case& c : cases) {
        RecordingAppServices services;
        WarningCapture warnings;
        EXPECT_FALSE(services.OpenUrl(c.url));
        // An assertion that ends the test, because the next check indexes the first warning.
        ASSERT_EQ(warnings.Warnings.size(), 1u);
        // The search text starts with the closing quote and colon, so the reason must come
        // directly after the quoted link, not just somewhere in the line.
        EXPECT_NE(warnings.Warnings[0].find(std::string("': ") + c.reason), std::string::npos)
            << warnings.Warnings[0];
    }
}

TEST(AppServicesState, QuitScreenAndIdentifier) {
    RecordingAppServices services("com.example.truck");
    EXPECT_EQ(services.ApplicationIdentifier(), "com.example.truck");
    EXPECT_FALSE(services.QuitRequested());
    EXPECT_FALSE(services.KeepScreenOn());
    services.SetKeepScreenOn(true);
    services.Quit();
    EXPECT_TRUE(services.QuitRequested());
    EXPECT_TRUE(services.KeepScreenOn());
}

// A stand-in opener that writes its arguments, one per line, to a file.
class DesktopOpenerTest : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side out of each other's folder. Tests
    // within one process reuse the name, which works because the destructor removes the folder
    // after each.
    DesktopOpenerTest() {
        Dir = std::filesystem::temp_directory_path() / ("opener-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Dir);
        Script = Dir / "opener";
        // Quoting "$@" keeps each argument whole, and printf writes it without interpreting it.
        // The redirection empties the file first, so it holds the last run only. The temporary
        // stream closes at the end of the statement, so the script is complete before it is
        // started.
        std::ofstream(Script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                              << (Dir / "args").string() << "\"\n";
        std::filesystem::permissions(Script, std::filesystem::perms::owner_all);
    }
    ~DesktopOpenerTest() override { std::filesystem::remove_all(Dir); }

    // Gives an empty string when the opener never ran, so a comparison fails instead of the test
    // stopping on an exception.
    std::string Arguments() const {
        std::ifstream in(Dir / "args");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path Dir;
    std::filesystem::path Script;
};

TEST_F(DesktopOpenerTest, LinkIsTheOpenersOnlyArgumentWithNoShellBetween) {
    DesktopAppServices services("com.example.cargotruck", Script.string());
    std::string link = "https://example.com/a;touch "; // refused: contains a space
    {
        WarningCapture warnings;
        EXPECT_FALSE(services.OpenUrl(link));
        EXPECT_TRUE(warnings.Saw("not opening"));
    }

    // Every character here is allowed in a link, but a shell would end the command at the
    // semicolon, expand $IFS to a separator and run touch, creating the file "pwned". Its absence
    // shows that no shell read the link.
    link = "https://example.com/x;touch$IFS" + (Dir / "pwned").string() + "&$(touch%20p)'q'";
    ASSERT_TRUE(services.OpenUrl(link));
    // The script runs as a separate process; its file can be read only after it has ended.
    services.ReapOpeners(true);
    // The script writes one line per argument, so a link split in two, or an extra option beside
    // it, would show up as another line.
    EXPECT_EQ(Arguments(), link + "\n");
    EXPECT_FALSE(std::filesystem::exists(Dir / "pwned"));
}

TEST_F(DesktopOpenerTest, StoreLinksOpenAsTheStoresWebPageWhateverTheSchemesCase) {
    for (const char* link :
         {"market://details?id=com.example.cargotruck", "MARKET://details?id=com.example.cargotruck",
          "Market://details?id=com.example.cargotruck"}) {
        DesktopAppServices services("com.example.cargotruck", Script.string());
        ASSERT_TRUE(services.OpenUrl(link));
        services.ReapOpeners(true);
        EXPECT_EQ(Arguments(), "https://play.google.com/store/apps/details?id=com.example.cargotruck\n")
            << link;
    }
}

// The opener may outlive the game (it can become the browser): it gets none of the game's open
// files, and once it ends it is collected at once, not left a zombie until the next link.
TEST_F(DesktopOpenerTest, OpenerGetsNoOpenFilesOfTheGameAndIsCollectedWhenItEnds) {
    int leaked = ::open("/dev/null", O_RDONLY); // as a library might open a file, without O_CLOEXEC
    // Descriptors 0 to 2 are the standard streams, which the opener may well have open; only a
    // number from 3 up tells a leaked file apart.
    ASSERT_GE(leaked, 3);
    std::filesystem::path report = Dir / "report";
    // Replaces the script's text but keeps its execute permission, since the existing file is
    // rewritten. $$ is the script's own process id, and /proc lists that process's open
    // descriptors. The report is written under another name and then renamed, so the loop below
    // finds either no report or a whole one.
    std::ofstream(Script) << "#!/bin/sh\nif [ -e /proc/$$/fd/" << leaked
                          << " ]; then f=open; else f=closed; fi\n"
                          << "echo \"$$ $f\" > \"" << report.string() << ".tmp\"\nmv \"" << report.string()
                          << ".tmp\" \"" << report.string() << "\"\n";
    DesktopAppServices services("com.example.cargotruck", Script.string());
    ASSERT_TRUE(services.OpenUrl("https://example.com"));

    // Nothing is asked of the services from here on; the opener must still be collected.
    pid_t pid = 0;
    std::string files;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool gone = false;
    while (!gone && std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(report);
        // Until the report is there the process id stays 0 and the loop keeps looking; once it is
        // read, the loop only waits for the process to go.
        if (pid == 0 && in >> pid >> files) continue;
        // Signal 0 delivers nothing and only asks whether the process exists. The check for a
        // positive id matters, because id 0 would mean the test's own process group.
        gone = pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; // a zombie still takes signals
        std::this_thread::yield();
    }
    ::close(leaked);
    EXPECT_EQ(files, "closed");
    EXPECT_TRUE(gone) << "the opener that ended is still a zombie";
}

TEST(DesktopOpener, MissingOpenerIsReportedNotThrown) {
    DesktopAppServices services("com.example.cargotruck", "/nonexistent/opener");
    WarningCapture warnings;
    // The link itself is acceptable, so the failure comes from starting the program, and the
    // warning is worded differently from that for a refused link.
    EXPECT_FALSE(services.OpenUrl("https://example.com"));
    EXPECT_TRUE(warnings.Saw("could not open"));
}

} // namespace
