/*
 * Checks that the manual pages are written from the same option declarations that the command
 * lines parse with. A page is built by filling a CLI11 parser and passing it on with the program's
 * text; the test then walks that parser and looks up what it finds in the page.
 */
#include "app/ProgramManual.h"
#include "app/DesktopCommandLine.h"
#include "app/HeadlessCommandLine.h"

#include <gtest/gtest.h>

namespace {

// The caller owns the parser, so its options can still be listed after the page is written. The
// Line object is gone by then, and the tests only read from the parser.
template <typename Line> std::string PageOf(CLI::App& cli) {
    Line line;
    line.Declare(cli);
    app::ManualText text = Line::Manual();
    app::ProgramManual::AddShared(text, "/usr/share/games/cargo-truck");
    return app::ProgramManual::Write(cli, text, "test 1.0");
}

TEST(ProgramManual, EscapesWhatRoffWouldReadAsARequest) {
    // Roff takes a line that begins with a dot or an apostrophe as a request, so \& goes in front,
    // also after a newline inside the text.
    EXPECT_EQ(app::ProgramManual::Escape(".hidden"), "\\&.hidden");
    EXPECT_EQ(app::ProgramManual::Escape("a\n'quote"), "a\n\\&'quote");
    EXPECT_EQ(app::ProgramManual::Escape("--data-dir C:\\x"), "\\-\\-data\\-dir C:\\ex");
}

TEST(ProgramManual, EachPageHasEveryOptionItsHelpPrintsAndTheSharedOnesSayTheSame) {
    CLI::App desktop{app::DesktopCommandLine::Summary, app::DesktopCommandLine::Program};
    CLI::App headless{app::HeadlessCommandLine::Summary, app::HeadlessCommandLine::Program};
    const std::string desktopPage = PageOf<app::DesktopCommandLine>(desktop);
    const std::string headlessPage = PageOf<app::HeadlessCommandLine>(headless);
    for (auto [cli, page] : {std::pair{&desktop, &desktopPage}, std::pair{&headless, &headlessPage}}) {
        const std::string help = cli->help();
        for (const CLI::Option* option : cli->get_options()) {
            SCOPED_TRACE(option->get_name());
            EXPECT_NE(help.find(option->get_description()), std::string::npos);
            // With these arguments get_name gives all of an option's names, not just one.
            EXPECT_NE(page->find("\\fB" + app::ProgramManual::Escape(option->get_name(false, true)) + "\\fR"),
                      std::string::npos);
        }
        EXPECT_NE(page->find(".TH " + app::ProgramManual::Escape(cli->get_name() == "cargo-truck"
                                                                     ? "CARGO-TRUCK"
                                                                     : "CARGO-TRUCK-HEADLESS")),
                  std::string::npos);
    }
    // get_option throws for an unknown name, so an option dropped from one program fails here too.
    for (const char* shared : {"--ads", "--cp-host", "--data-dir", "--scene", "--seed", "--version"}) {
        SCOPED_TRACE(shared);
        EXPECT_EQ(desktop.get_option(shared)->get_description(),
                  headless.get_option(shared)->get_description());
    }
    EXPECT_NE(desktopPage.find("SDL_GAMECONTROLLERCONFIG"), std::string::npos);
    EXPECT_NE(desktopPage.find("settings.conf"), std::string::npos);
}

} // namespace
