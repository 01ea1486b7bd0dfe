#pragma once
// The game in a real window: opens the window and its GL context, runs the frame loop (events,
// one world frame, the 3D view, the user interface, swap), pauses while the window is minimised
// or unfocused as a phone app does in the background, and takes screenshots.

#include "app/DesktopDrivingFeed.h"
#include "app/DesktopFocusFeed.h"
#include "app/DesktopLookFeed.h"
#include "app/DesktopSettings.h"
#include "app/FramePacer.h"
#include "app/FrameTimes.h"
#include "app/GameApp.h"
#if defined(__EMSCRIPTEN__)
#include "app/PageScreen.h"
#endif
#include "app/SettingsFile.h"
#include "platform/backends/sdl/DesktopEvent.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "platform/engine/Math.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class UiSystem;
}
namespace engine::gl {
class GlSceneRenderer;
class GlUiRenderer;
} // namespace engine::gl
namespace engine::sdl {
class SdlInput;
class SdlText;
} // namespace engine::sdl

namespace app {

class DesktopUiPainter;

struct DesktopOptions {
    GameOptions Game;
    engine::sdl::WindowSettings Window;
    // Frames a second at most; 0: as fast as vsync allows; FramePacer::Automatic: the display's
    // rate when it does not pace frames itself.
    int FrameCap = FramePacer::Automatic;
    bool ShowFrameCounter = false;   // toggled with F3 too
    bool RunInBackground = false;    // keep running while minimised or unfocused
    int Quality = -1;                // graphics quality for this run over the saved one; -1: that one
    float ScreenshotAfter = -1;      // real seconds after the start; negative: none
    std::string ScreenshotPath;      // where that screenshot goes; the game then quits
    float QuitAfter = -1;            // real seconds; negative: run until closed
    std::string ScreenshotDirectory; // where F12 writes; empty: the pictures folder, else the data folder
    // Seconds the world advances each frame, whatever the frame took; 0: the real time between
    // frames. Benchmarks fix it so every run draws the same frames.
    float FixedStep = 0;
    // The settings file the game keeps up to date, and what it held at start; empty: none.
    std::filesystem::path SettingsPath;
    PlayerSettings Settings;
};

class DesktopGame {
public:
    explicit DesktopGame(DesktopOptions options);
    ~DesktopGame();

    // Opens the window and boots the game; false (with the reason logged) when no window or
    // GL 3.3 context can be had, or the start scene does not exist.
    bool Open();
    // True after Open failed because no scene has the name the options ask for.
    bool StartSceneMissing() const { return UnknownScene; }
    // Runs frames until the window closes, the game quits or a stop signal comes; returns the
    // exit code: 0, or 1 when the screenshot that was the run's job could not be written.
    int Run();
    // Runs the game as its target does: the loop above on the desktop; in the browser, one step
    // each time the page's loop calls back (returning to the browser between frames), keeping
    // the game until it ends; the return value then says nothing.
    static int RunToEnd(std::unique_ptr<DesktopGame> game);
    // One frame: events, the world advanced by the real time since the last frame, drawing,
    // swap. False once the program should stop.
    bool Step();
    // Writes the frame drawn next to this PNG file.
    void RequestScreenshot(const std::string& path) { PendingScreenshot = path; }

    GameApp& Game() { return *App; }
    engine::sdl::SdlWindow& Window() { return Win; }
    engine::gl::GlSceneRenderer& SceneRenderer() { return *Scene; }
    const FrameTimes& Frames() const { return Times; }
    // Real seconds the last frame spent in the world's own frame (game code, physics, UI).
    double LastWorldSeconds() const { return WorldSeconds; }
    bool IsPaused() const { return Paused; }
    // The back key of a phone, the browser's back and Escape: the overlay on top closes first;
    // with none, a level pauses (or resumes from its pause); elsewhere nothing happens.
    void BackKey();
    // A reading of the device's sideways tilt, degrees, positive to the right: from now on a real
    // sensor steers in tilt mode.
    void SetDeviceTilt(float degrees) { DeviceTilt = degrees; }

private:
    void Handle(const engine::sdl::DesktopEvent& event);
    // Hands a pointer event to the UI, in its screen pixels.
    // Remembers whether the player last used the keyboard, a pad or the pointer.
    void NoteInputKind(const engine::sdl::DesktopEvent& event);
    void Point(const engine::sdl::DesktopEvent& event);
    void Draw(int width, int height);
    // Swaps in the frame the last step drew, if it has not been shown yet.
    void Present();
    void DrawOverlay(int width, int height);
    // False, with the reason logged, when the file could not be written whole; none is left then.
    bool WriteScreenshot(const std::string& path, int width, int height);
    void TakeScreenshots(int width, int height);
    // F12: a new file in the screenshot folder, named with the time; the game says where.
    void RequestNamedScreenshot();
    void OnResized();
    void SwitchFullscreen();
    void UpdatePause();
    void ReleaseDrivingControls();
    // The pointer's place in the UI's pixels, bottom left first.
    engine::Vector2 UiPoint(const engine::sdl::DesktopEvent& event, engine::UiSystem& ui);
    bool IsOnTheView(const engine::sdl::DesktopEvent& event);
    void WatchReplay(const engine::sdl::DesktopEvent& event);
    void WaitForNextFrame();
    bool LeftAlone(std::chrono::steady_clock::time_point now) const;
    bool AtRest();
    void ReportPresented();

    DesktopOptions Options;
    engine::sdl::SdlWindow Win;
    std::unique_ptr<engine::sdl::SdlInput> Input;
    std::unique_ptr<engine::sdl::SdlText> Text;
    std::unique_ptr<engine::gl::GlSceneRenderer> Scene;
    std::unique_ptr<engine::gl::GlUiRenderer> Ui;
    std::unique_ptr<DesktopUiPainter> Painter;
    std::unique_ptr<GameApp> App;
    DesktopDrivingFeed Driving;
    DesktopFocusFeed MenuFocus;
    DesktopLookFeed Look;
    FrameTimes Times;
    std::unique_ptr<FramePacer> Pacer;
#if defined(__EMSCRIPTEN__)
    PageScreen Page; // the canvas fitted to the page, its safe area, its ask to turn the phone
#endif
    std::chrono::steady_clock::time_point LastFrame;
    std::chrono::steady_clock::time_point LastInput; // the last event from the player or the window
    // Quiet this long and the game counts as left alone (RenderSettings::CalmFrameRate).
    static constexpr std::chrono::seconds CalmAfter{3};
    double RunSeconds = 0; // real seconds the game has run, pauses left out
    double WorldSeconds = 0;
    std::string PendingScreenshot;
    bool PendingNamed = false; // the pending screenshot is a reserved F12 name: removed if not written
    std::string Notice;        // a line the game shows the player for a few seconds
    double NoticeUntil = 0;    // in RunSeconds
    DesktopSettings Settings;
    std::pair<int, int> WindowedSize{0, 0}; // window units, last seen while windowed
    bool QuitAfterScreenshot = false;
    bool Running = true;
    bool UnknownScene = false;
    bool ReplayReported = false;
    int ExitCode = 0;
    bool Focused = true, Minimised = false, Paused = false;
    bool ShowCounter = false;
    bool FirstFramePresented = false;
    bool DrawnUnshown = false; // a frame drawn and handed to the rasteriser, not yet swapped in
    // The test hook, on when CARGO_TRUCK_TEST_EVENTS is set: frame lines on standard output.
    bool TestEvents = false;
    long FramesShown = 0;
    bool DrawnAtRest = false, ShownAtRest = false;
    std::optional<float> DeviceTilt; // the last tilt reading, once a sensor gave one
};

} // namespace app
