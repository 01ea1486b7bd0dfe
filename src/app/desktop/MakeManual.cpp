// Build step: writes a program's manual page from the option table the program itself parses,
// so the page and --help say the same.
//   make_manual cargo-truck|cargo-truck-headless OUTPUT.6 DATA-FOLDER

#include "app/DesktopCommandLine.h"
#include "app/HeadlessCommandLine.h"
#include "app/ProgramManual.h"
#include "app/SharedOptions.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

template <typename Line> std::string Page(const std::string& dataFolder) {
    CLI::App cli{Line::Summary, Line::Program};
    Line line;
    line.Declare(cli);
    app::ManualText text = Line::Manual();
    app::ProgramManual::AddShared(text, dataFolder);
    return app::ProgramManual::Write(cli, text, app::SharedOptions::VersionLine(Line::Program));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_manual cargo-truck|cargo-truck-headless OUTPUT.6 DATA-FOLDER\n");
        return 2;
    }
    const std::string program = argv[1];
    std::string page;
    if (program == app::DesktopCommandLine::Program)
        page = Page<app::DesktopCommandLine>(argv[3]);
    else if (program == app::HeadlessCommandLine::Program)
        page = Page<app::HeadlessCommandLine>(argv[3]);
    else {
        std::fprintf(stderr, "make_manual: no program '%s'\n", argv[1]);
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << page;
    out.close();
    return out ? 0 : 1;
}
