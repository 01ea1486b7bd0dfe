#include "app/ProgramManual.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace app {
namespace {

void Entries(std::ostringstream& out, const char* section,
             const std::vector<std::pair<std::string, std::string>>& entries) {
    if (entries.empty()) return;
    out << ".SH " << section << "\n";
    for (const auto& [term, meaning] : entries)
        out << ".TP\n.B " << ProgramManual::Escape(term) << "\n" << ProgramManual::Escape(meaning) << "\n";
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// One option as --help shows it: its names in bold, then what it takes; its description below.
void Option(std::ostringstream& out, const CLI::Formatter& help, const CLI::Option& option) {
    std::string names = option.get_name(false, true);
    std::string takes = help.make_option_opts(&option);
    out << ".TP\n\\fB" << ProgramManual::Escape(names) << "\\fR";
    if (!takes.empty()) out << "\\fI" << ProgramManual::Escape(takes) << "\\fR";
    out << "\n" << ProgramManual::Escape(option.get_description()) << "\n";
}

} // namespace

void ProgramManual::AddShared(ManualText& text, const std::string& dataFolder) {
    text.Environment.insert(
        text.Environment.end(),
        {
            {"CARGO_TRUCK_DATA_DIR", "Where the saved game lives, as --data-dir (which wins)."},
            {"XDG_DATA_HOME", "The saved game lives in its cargo-truck folder (default ~/.local/share)."},
            {"CARGO_ASSET_DIR", "A folder of game data to read instead of the installed one."},
            {"CARGO_TRUCK_ADS", "The stand-in ad network's behaviour, as --ads (which wins)."},
            {"CARGO_TRUCK_CP_HOST", "The cross-promotion server, as --cp-host (which wins)."},
            {"CARGO_TRUCK_CP_DIR", "A folder with another offline cross-promotion feed and its pictures."},
        });
    text.Files.insert(
        text.Files.end(),
        {
            {"~/.local/share/cargo-truck/prefs.sqlite",
             "The saved game: progress, coins, unlocks and the in-game settings."},
            {dataFolder, "The game's data: levels, vehicles, scenes, the offline cross-promotion feed."},
        });
}

std::string ProgramManual::Write(const CLI::App& cli, const ManualText& text, const std::string& version) {
    const std::string name = cli.get_name();
    std::ostringstream out;
    out << ".\\\" Made by the build from the program's option table; do not edit.\n";
    out << ".TH " << Escape(Upper(name)) << " 6 \"\" \"" << Escape(version) << "\" \"Games\"\n";
    out << ".SH NAME\n" << Escape(name) << " \\- " << Escape(cli.get_description()) << "\n";
    out << ".SH SYNOPSIS\n.B " << Escape(name) << "\n[\\fIOPTIONS\\fR]\n";
    out << ".SH DESCRIPTION\n";
    for (size_t i = 0; i < text.Description.size(); ++i) {
        if (i > 0) out << ".PP\n";
        out << (i == 0 ? "\\fB" + Escape(name) + "\\fR " : "") << Escape(text.Description[i]) << "\n";
    }
    out << ".SH OPTIONS\n";
    CLI::Formatter help;
    for (const CLI::Option* option : cli.get_options())
        if (!option->get_group().empty()) Option(out, help, *option);
    Entries(out, "EXIT STATUS", text.Exit);
    Entries(out, "ENVIRONMENT", text.Environment);
    Entries(out, "FILES", text.Files);
    if (!text.SeeAlso.empty()) {
        out << ".SH SEE ALSO\n";
        for (size_t i = 0; i < text.SeeAlso.size(); ++i)
            out << (i ? ",\n" : "") << Escape(text.SeeAlso[i]);
        out << "\n";
    }
    return out.str();
}

std::string ProgramManual::Escape(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

} // namespace app
