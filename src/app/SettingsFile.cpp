/*
 * Turns the settings text into PlayerSettings and back, and finds, reads and replaces the file
 * that holds it. Load hands the text to Parse, which cleans each line and lets ReadSetting fill
 * one field or say what is wrong; Load turns those problems into warnings. Save writes the text of
 * Format to a side file and renames it. A value that is not set stays an empty optional
 * throughout, and Format writes it as a comment, which Parse skips.
 */
#include "app/SettingsFile.h"

#include "app/CommandLine.h"
#include "app/FramePacer.h"
#include "platform/data/AssetFiles.h"
#include "platform/engine/Log.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace app {
namespace {
namespace fs = std::filesystem;

constexpr const char* GameFolder = "cargo-truck";

// Carriage returns are trimmed too, since getline leaves them at the end of lines saved with
// Windows line endings.
std::string Trim(std::string_view text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// The number must take up the whole text: "60" passes, while "60fps", "+60", an empty text and a
// number too large for int give nullopt. Both limits are allowed values.
std::optional<int> WholeNumber(const std::string& text, int low, int high) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// The match is exact, so "Yes" or "ON" is refused.
std::optional<bool> Switch(const std::string& text, const char* on, const char* off) {
    if (text == on) return true;
    if (text == off) return false;
    return std::nullopt;
}

// Reads one "key = value" into settings; an empty text, or what is wrong.
std::string ReadSetting(const std::string& key, const std::string& value, PlayerSettings& settings) {
    // Each branch assigns before it checks, so an unreadable value also clears what an earlier
    // line set: "quality = 2" followed by "quality = 7" leaves quality unset and reports the
    // second line.
    if (key == "window-size") {
        settings.WindowSize = CommandLine::ParseSize(value);
        return settings.WindowSize ? ""
                                   : "window-size '" + value + "' is not WIDTHxHEIGHT, for example 1280x720";
    }
    if (key == "fullscreen") {
        settings.Fullscreen = Switch(value, "yes", "no");
        return settings.Fullscreen ? "" : "fullscreen '" + value + "' is not yes or no";
    }
    if (key == "frame-cap") {
        // "auto" is matched before the number is read, so the range from 0 to 1000 applies only to
        // what a player types as a number.
        settings.FrameCap =
            value == "auto" ? std::optional<int>(FramePacer::Automatic) : WholeNumber(value, 0, 1000);
        return settings.FrameCap ? "" : "frame-cap '" + value + "' is not auto or a number from 0 to 1000";
    }
    if (key == "quality") {
        settings.Quality = WholeNumber(value, 0, 2);
        return settings.Quality ? "" : "quality '" + value + "' is not 0, 1 or 2";
    }
    if (key == "sound") {
        settings.Sound = Switch(value, "on", "off");
        return settings.Sound ? "" : "sound '" + value + "' is not on or off";
    }
    return "'" + key + "' is no setting (window-size, fullscreen, frame-cap, quality, sound)";
}

// "key = value" when set, else "# key = example"; with what the value takes beside it.
void Line(std::ostringstream& out, const char* key, const std::optional<std::string>& value,
          const char* example, const char* takes) {
    std::string line = value ? std::string(key) + " = " + *value : std::string("# ") + key + " = " + example;
    // Pads short lines so that the notes line up: "sound = on" has 10 characters and gets 16
    // spaces. Taking the larger size keeps resize from cutting a longer line.
    line.resize(std::max<size_t>(line.size(), 26), ' ');
    out << line << "  # " << takes << "\n";
}

// Keeps an unset value unset, so that Line can tell it from a set one; show is called only when
// there is a value.
template <typename T, typename F> std::optional<std::string> Shown(const std::optional<T>& value, F show) {
    return value ? std::optional<std::string>(show(*value)) : std::nullopt;
}

} // namespace

PlayerSettings SettingsFile::Parse(const std::string& text, std::vector<std::string>& problems) {
    PlayerSettings settings;
    std::istringstream in(text);
    std::string raw;
    // Blank and comment lines are counted as well, so the number in a problem is the one an editor
    // shows.
    for (int number = 1; std::getline(in, raw); ++number) {
        // Everything from the first # is cut before the line is split, which is what lets the
        // notes Format puts beside a value be read back. A value can therefore not contain a #.
        std::string line = Trim(std::string_view(raw).substr(0, raw.find('#')));
        if (line.empty()) continue;
        // Only the first equals sign splits; a second one stays in the value and is judged with
        // it.
        size_t equals = line.find('=');
        std::string problem = equals == std::string::npos
                                  ? "'" + line + "' is not key = value"
                                  : ReadSetting(Trim(std::string_view(line).substr(0, equals)),
                                                Trim(std::string_view(line).substr(equals + 1)), settings);
        if (!problem.empty()) problems.push_back("line " + std::to_string(number) + ": " + problem);
    }
    return settings;
}

std::string SettingsFile::Format(const PlayerSettings& s) {
    std::ostringstream out;
    out << "# Cargo Truck settings. The game reads this file when it starts and writes it when one of\n"
           "# these is changed in the game. A line it cannot read is reported and left out; a line\n"
           "# starting with # is a comment, and a setting left out takes the game's default.\n";
    auto size = [](std::pair<int, int> p) {
        return std::to_string(p.first) + "x" + std::to_string(p.second);
    };
    auto cap = [](int c) { return c == FramePacer::Automatic ? std::string("auto") : std::to_string(c); };
    Line(out, "window-size", Shown(s.WindowSize, size), "1280x720", "window size when not fullscreen");
    Line(out, "fullscreen", Shown(s.Fullscreen, [](bool f) { return f ? "yes" : "no"; }), "no",
         "yes or no (F11 switches)");
    Line(out, "frame-cap", Shown(s.FrameCap, cap), "auto",
         "frames a second at most: auto (the display's rate), 0 (none) or a number");
    Line(out, "quality", Shown(s.Quality, [](int q) { return std::to_string(q); }), "1",
         "0 low, 1 medium, 2 high");
    Line(out, "sound", Shown(s.Sound, [](bool on) { return on ? "on" : "off"; }), "on", "on or off");
    return out.str();
}

PlayerSettings SettingsFile::Load() const {
    std::string text;
    engine::AssetFiles::ReadResult read = engine::AssetFiles::ReadWhole(Path.string(), text);
    // No file is a normal state, so it gives the defaults without a warning, unlike a file that is
    // there but cannot be read.
    if (read == engine::AssetFiles::ReadResult::Missing) return {};
    if (read != engine::AssetFiles::ReadResult::Read) {
        engine::Log::Warning("settings " + Path.string() + ": " + engine::AssetFiles::Describe(read) +
                             "; the game's defaults are used");
        return {};
    }
    std::vector<std::string> problems;
    PlayerSettings settings = Parse(text, problems);
    for (const std::string& problem : problems)
        engine::Log::Warning("settings " + Path.string() + " " + problem + "; left out");
    return settings;
}

bool SettingsFile::Save(const PlayerSettings& settings) const {
    std::error_code error;
    fs::create_directories(Path.parent_path(), error);
    // The side file is in the same folder because a rename cannot cross file systems. The process
    // id keeps two running games from writing into the same one.
    const fs::path partial = Path.string() + ".partial-" + std::to_string(::getpid());
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << Format(settings);
        // Closing flushes the buffer, so a full disk shows in the stream's state before the
        // rename. Without it a cut-off file could replace the good one.
        out.close();
        if (out) fs::rename(partial, Path, error);
        if (!out || error) {
            // Reusing error here is harmless, as the failure is already decided.
            fs::remove(partial, error);
            engine::Log::Warning("settings not written to " + Path.string());
            return false;
        }
    }
    return true;
}

fs::path SettingsFile::Resolve(const std::string& dataOption, const EnvironmentLookup& environment) {
    auto read = [&](const char* name) {
        const char* value = environment(name);
        return std::string(value ? value : "");
    };
    // An empty variable counts as unset. The option or the variable only decides that the data
    // folder is used; ResolveDataDirectory works out which folder that is.
    if (!dataOption.empty() || !read("CARGO_TRUCK_DATA_DIR").empty())
        return ResolveDataDirectory(dataOption, environment) / FileName;
    // XDG: a relative XDG_CONFIG_HOME is invalid and ignored.
    if (fs::path xdg = read("XDG_CONFIG_HOME"); xdg.is_absolute()) return xdg / GameFolder / FileName;
    if (std::string home = read("HOME"); !home.empty())
        return fs::path(home) / ".config" / GameFolder / FileName;
    return {};
}

fs::path SettingsFile::Resolve(const std::string& dataOption) {
    return Resolve(dataOption, [](const char* name) { return std::getenv(name); });
}

} // namespace app
