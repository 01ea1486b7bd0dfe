/*
 * Binds the program's options to the fields of one struct, so that the parse itself fills them,
 * then fills the gaps from the player's settings file. Declare has to run before the parse and
 * Settle after it, because Settle asks the parser which options were really given. For window
 * size, fullscreen and frame cap the command line wins over the file. Manual stands apart from
 * that path: it reads no field and supplies the prose that the option table cannot give.
 */
#include "app/DesktopCommandLine.h"

#include "app/CommandLine.h"
#include "app/DriveTapes.h"
#include "app/SharedOptions.h"

namespace app {

// CLI11 keeps references to the bound fields and writes through them during the parse, so copying
// or moving this object in between would leave the values in the old one. An option that is not
// given leaves its field at its default.
void DesktopCommandLine::Declare(CLI::App& cli) {
    // The "!" makes --windowed a second name of the same flag that writes false, so both names end
    // in the one Fullscreen field.
    cli.add_flag("--fullscreen,!--windowed", Fullscreen, "Start fullscreen (F11 switches)");
    // Kept as text until Settle turns it into pixels; an empty Size then means that the option was
    // not given.
    cli.add_option("--size", Size, "Window size, WIDTHxHEIGHT (default 1280x720)")
        ->check(CommandLine::WindowSize());
    cli.add_flag("--vsync,!--no-vsync", Options.Window.Vsync,
                 "Wait for the display between frames (default on)");
    // 0 is a real choice here (no cap), which is why Settle tests whether the option was given and
    // not its value.
    cli.add_option("--fps-cap", Options.FrameCap,
                   "Frames a second at most (0: no cap; default: the display's rate when it does not "
                   "pace frames itself)")
        ->check(CLI::Range(0, 1000));
    cli.add_flag("--show-fps", Options.ShowFrameCounter, "Show the frame counter (F3 switches)");
    cli.add_flag("--run-in-background", Options.RunInBackground,
                 "Keep running while the window is minimised or unfocused");
    cli.add_option("--quality", Options.Quality, "Graphics quality to start with: 0 low, 1 medium, 2 high")
        ->check(CLI::Range(0, 2));
    SharedOptions::Add(cli, Options.Game);
    cli.add_flag("--headless", Headless, "No window and no sound; a simulated clock");
    cli.add_option("--seconds", HeadlessRun.Seconds,
                   "With --headless: simulated seconds to run (0: until quit)")
        ->check(CommandLine::Seconds());
    cli.add_option("--screenshot", Options.ScreenshotPath, "Write a PNG of the window here, then quit")
        ->check(CommandLine::NotEmpty("a file"));
    cli.add_option("--screenshot-after", Options.ScreenshotAfter, "Seconds after the start for --screenshot")
        ->check(CommandLine::Seconds());
    cli.add_option("--quit-after", Options.QuitAfter, "Quit after this many seconds")
        ->check(CommandLine::Seconds());
    cli.add_option("--screenshot-dir", Options.ScreenshotDirectory,
                   "Where F12 writes screenshots (default: the pictures folder, else the data folder)")
        ->check(CommandLine::NotEmpty("a folder"));
    DriveTapes::AddOptions(cli, Options.Game.RecordPath, Replay, Options.Game.TracePath);
    LevelProver::AddOptions(cli, Prove, Proving);
}

void DesktopCommandLine::Settle(const CLI::App& cli, const SettingsFile& file,
                                const PlayerSettings& settings) {
    // ParseSize returns nullopt for the empty text, so without --size the file's size is taken,
    // and with neither the window keeps the size already in Options. With --size 1600x900 and
    // 1280x720 in the file, the window is 1600 by 900.
    std::optional<std::pair<int, int>> pixels = CommandLine::ParseSize(Size);
    if (!pixels) pixels = settings.WindowSize;
    if (pixels) {
        Options.Window.Width = pixels->first;
        Options.Window.Height = pixels->second;
    }
    // The value of Fullscreen cannot tell --windowed from no option at all, since both leave it
    // false, so the count decides. A player whose file says fullscreen can therefore still force a
    // window for one run; with neither option nor file entry the game starts windowed.
    bool fullscreenGiven = cli.count("--fullscreen") + cli.count("--windowed") > 0;
    Options.Window.Fullscreen = fullscreenGiven ? Fullscreen : settings.Fullscreen.value_or(false);
    // --fps-cap 0 counts as given, so it stays uncapped even when the file asks for 60.
    if (cli.count("--fps-cap") == 0 && settings.FrameCap) Options.FrameCap = *settings.FrameCap;
    // The Seconds check refuses negative values, so a negative wait means that --screenshot-after
    // was not given; an explicit 0 is kept.
    if (!Options.ScreenshotPath.empty() && Options.ScreenshotAfter < 0) Options.ScreenshotAfter = 3;
    Options.SettingsPath = file.FilePath();
    Options.Settings = settings;
}

// The keys named in this text are bound elsewhere, for instance E, R, F, Q, X, Z, L and C in
// DesktopDrivingFeed, so a changed binding has to be repeated here by hand.
ManualText DesktopCommandLine::Manual() {
    ManualText text;
    text.Description = {
        "is a 3D cargo-truck driving game: walk to the truck, start it, pick a cargo, couple a trailer "
        "by reversing onto it, drive a hill or offroad route through gates and hazards, and park in "
        "the marked zone before the countdown ends. Coins buy trucks and trailers.",
        "On foot: W A S D or the left stick walk, the mouse or the right stick look, E enters the "
        "truck. In the truck: E starts the engine; W/S or the arrows (or the triggers and the left "
        "stick) drive, Space brakes; R and F move the gear lever towards reverse and forward; Q, X "
        "and Z work the indicators and hazard lights, L the headlights, C the camera, H the horn. "
        "Escape or the pad's Start pauses. The mouse works every on-screen button as a finger would; "
        "in the menu the arrows or the stick move a focus and Enter or A presses.",
        "F11 switches fullscreen, F3 shows the frame counter and F12 writes a screenshot to the "
        "pictures folder (xdg-user-dir PICTURES, else the data folder); the game says where.",
        "The window size, fullscreen, frame cap, graphics quality and sound are kept in a plain "
        "settings file (see FILES) that a player may edit while the game is closed; the command line "
        "wins over it for one run.",
    };
    text.Environment = {
        {"SDL_GAMECONTROLLERCONFIG",
         "Gamepad mappings in SDL_GameControllerDB format, one a line, for pads SDL does not know; "
         "they win over the mappings file."},
        {"XDG_CONFIG_HOME", "The settings file lives in its cargo-truck folder (default ~/.config)."},
        {"CARGO_TRUCK_LINK_OPENER", "The program that opens links (default xdg-open)."},
    };
    text.Files = {
        {"~/.config/cargo-truck/settings.conf",
         "The settings file: window-size, fullscreen, frame-cap, quality and sound, one \"key = value\" a "
         "line. When a data folder is given (--data-dir or CARGO_TRUCK_DATA_DIR) it lives there instead."},
        {"~/.local/share/cargo-truck/gamecontrollerdb.txt",
         "Gamepad mappings in SDL_GameControllerDB format, read at start."},
    };
    // Code 2 is the value of CommandLine::RefusedExitCode; the two have to change together.
    text.Exit = {
        {"0", "the game was closed, or a stop signal (SIGINT, SIGTERM, SIGHUP) saved the game and ended it"},
        {"1",
         "no window could be opened, a --screenshot could not be written, a proving run or a replay failed"},
        {"2", "a refused command line, or a start scene that does not exist"},
    };
    text.SeeAlso = {"cargo-truck-headless(6)"};
    return text;
}

} // namespace app
