#include "app/DesktopGame.h"

#include "app/DesktopUiPainter.h"
#include "app/EffectsDemoScene.h"
#include "app/ForestScene.h"
#include "app/HeadlessRunner.h"
#include "app/RenderDemoScene.h"
#include "app/ScreenshotFolder.h"
#include "app/StopSignals.h"
#include "level/PlayUI.h"
#include "platform/app/AppServices.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backends/gl/GlSceneRenderer.h"
#include "platform/backends/gl/GlUiRenderer.h"
#include "platform/backends/gl/PngFile.h"
#include "platform/backends/sdl/SdlInput.h"
#include "platform/backends/sdl/SdlMixerAudioBackend.h"
#include "platform/backends/sdl/SdlText.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/RenderSettings.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "vehicles/DrivingInput.h"
#include "vehicles/LookInput.h"
#include "vehicles/MobileInput.h"
#include "vehicles/TruckController.h"

#include <malloc.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

namespace app {
namespace {

constexpr const char* RegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* BoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The GL driver's threads take and give back blocks of a few hundred kilobytes every frame. glibc
// raises the size it maps such blocks on their own with every large block freed, after which they
// come from the heap and stay there, fragmented; a fixed threshold gives each back when it is freed.
void SteadyHeap() {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

#if !defined(__EMSCRIPTEN__)
// The build draws the icon next to the program; installed, it is the desktop's icon of the game.
std::string IconFile() {
    const std::string folder = engine::sdl::SdlWindow::ProgramDirectory();
    std::error_code error;
    if (std::filesystem::is_regular_file(folder + "cargo-truck.png", error))
        return folder + "cargo-truck.png";
    return folder + "../share/icons/hicolor/256x256/apps/cargo-truck.png";
}
#endif

#if defined(__EMSCRIPTEN__)
// The page learns that the game ended, and how (browser tests read it).
EM_JS(void, cargo_report_exit, (int code), { Module.cargoExitCode = code; });

DesktopGame* PageGame = nullptr; // the game the page runs, for the page's questions below
#endif

// Gamepad mappings a player adds, in SDL_GameControllerDB format, in the data folder.
constexpr const char* GamepadMappingsFile = "gamecontrollerdb.txt";
constexpr double NoticeSeconds = 4;

} // namespace

DesktopGame::DesktopGame(DesktopOptions options)
    : Options(std::move(options)), Settings(Options.SettingsPath, Options.Settings) {
    Options.Game.Headless = false;
    const char* events = std::getenv("CARGO_TRUCK_TEST_EVENTS");
    TestEvents = events && *events && std::string(events) != "0";
    ShowCounter = Options.ShowFrameCounter;
    if (Options.ScreenshotAfter >= 0 && !Options.ScreenshotPath.empty()) QuitAfterScreenshot = true;
    if (Options.Game.Replay) Options.RunInBackground = true; // watched, not played: never paused
}

DesktopGame::~DesktopGame() {
    // The game is missing when Open failed early. After Run this is the second Shutdown, so
    // Shutdown has to stand being called again.
    if (App) App->Shutdown();
    // The GL objects go before the window takes the context with it.
    App.reset();
    // The painter draws through the UI renderer, the scene's textures and the text, so it goes
    // before all three.
    Painter.reset();
    Ui.reset();
    Scene.reset();
    Text.reset();
    Input.reset();
}

bool DesktopGame::Open() {
    SteadyHeap();
#if !defined(__EMSCRIPTEN__) // a page's icon is the page's own
    if (Options.Window.IconPath.empty()) Options.Window.IconPath = IconFile();
#endif
    if (!Win.Open(Options.Window)) return false;
    engine::Log::Info("renderer: " + Win.RendererName());
    Pacer = std::make_unique<FramePacer>(Options.FrameCap, Win.RefreshRate(), Win.SwapWaitsForDisplay());
    if (Pacer->Cap() > 0) engine::Log::Info("frames capped at " + std::to_string(Pacer->Cap()) + " a second");
    const std::filesystem::path dataFolder = ResolveDataDirectory(Options.Game.DataDirectory);
    if (Options.ScreenshotDirectory.empty())
        Options.ScreenshotDirectory = ScreenshotFolder::Resolve(dataFolder);
    Input = std::make_unique<engine::sdl::SdlInput>(
        dataFolder.empty() ? std::string() : (dataFolder / GamepadMappingsFile).string());
    Win.WindowSize(WindowedSize.first, WindowedSize.second);
    Scene = std::make_unique<engine::gl::GlSceneRenderer>();
    Ui = std::make_unique<engine::gl::GlUiRenderer>();
    Text = std::make_unique<engine::sdl::SdlText>();
    if (!Scene->Initialise() || !Ui->Initialise()) return false;
    if (!Text->Open(RegularFont, BoldFont)) return false;
    Painter = std::make_unique<DesktopUiPainter>(*Ui, Scene->Resources(), *Text);

    GameOptions gameOptions = Options.Game;
    if (Options.Quality >= 0) gameOptions.Quality = Options.Quality;
    // The window's library is up by now, so its sound part may start on another thread.
    gameOptions.AudioOutput = []() -> std::unique_ptr<engine::AudioBackend> {
        return engine::sdl::SdlMixerAudioBackend::Open();
    };
    App = std::make_unique<GameApp>(gameOptions);
    engine::World& world = App->GetWorld();
    if (!world.FindService<engine::RenderSettings>())
        world.Provide<engine::RenderSettings>(std::make_shared<engine::RenderSettings>());
    if (Options.Quality >= 0)
        world.Service<engine::RenderSettings>().QualityLevel = std::clamp(Options.Quality, 0, 2);
    // A replay keeps to its own fresh saved game.
    if (!Options.Game.Replay) Settings.ApplyToSavedGame(world.Service<engine::PreferenceStore>());
    world.RegisterScene(RenderDemoSceneName, BuildRenderDemoScene);
    world.RegisterScene(ForestSceneName, BuildForestScene);
    RegisterEffectsDemoScenes(world);
    world.OnSceneLoaded = [this](const std::string& name) {
        ShownAtRest = false; // a new scene is a change of the screen: its rest is told again
        std::printf("scene %s at %.2f s\n", name.c_str(), RunSeconds);
        std::fflush(stdout);
    };
    if (!App->Start()) {
        UnknownScene = true;
        return false;
    }
    LastFrame = LastInput = std::chrono::steady_clock::now();
    return true;
}

int DesktopGame::Run() {
    while (Step()) {
    }
    App->Shutdown();
    if (int signal = StopSignals::Received()) {
        std::printf("stopped by %s at %.2f s; %s\n", StopSignals::Name(signal), RunSeconds,
                    App->SaveOutcome().c_str());
        std::fflush(stdout);
    }
    return ExitCode;
}

int DesktopGame::RunToEnd(std::unique_ptr<DesktopGame> game) {
#if defined(__EMSCRIPTEN__)
    auto step = [](void* data) {
        auto* running = static_cast<DesktopGame*>(data);
        if (running->Step()) return;
        emscripten_cancel_main_loop();
        int code = running->ExitCode;
        PageGame = nullptr;
        delete running; // saves the game
        // Browser tests wait for this line.
        std::printf("the game ended with exit code %d\n", code);
        std::fflush(stdout);
        cargo_report_exit(code);
    };
    PageGame = game.get();
    emscripten_set_main_loop_arg(step, game.release(), 0, true); // does not return
    return 0;
#else
    return game->Run();
#endif
}

bool DesktopGame::Step() {
    std::vector<engine::sdl::DesktopEvent> events;
    Input->Poll(events, Paused ? 100 : 0);
    if (!events.empty()) LastInput = std::chrono::steady_clock::now();
    for (const auto& event : events)
        Handle(event);
#if defined(__EMSCRIPTEN__)
    Page.Read();
    UpdatePause();
#endif
    if (StopSignals::Received()) Running = false;
    if (!Running || App->QuitRequested()) return false;
    if (Paused) {
        Present();
        // The clock restarts on resume, so the time in the background never reaches the game.
        LastFrame = std::chrono::steady_clock::now();
        return true;
    }

    auto now = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(now - LastFrame).count();
    LastFrame = now;
    Times.Add(seconds);
    RunSeconds += seconds;
#if defined(__EMSCRIPTEN__)
    Page.Fit(static_cast<float>(seconds), App->GetWorld().FindService<engine::UiSystem>());
#endif
    int width = 0, height = 0;
    Win.DrawableSize(width, height);
    if (auto* ui = App->GetWorld().FindService<engine::UiSystem>()) ui->SetScreenSize(width, height);
    if (auto* mobile = App->GetWorld().FindService<game::MobileInput>(); mobile && DeviceTilt) {
        mobile->HasTiltSensor = true;
        mobile->Tilt.SetDeviceTilt(*DeviceTilt);
    }
    App->Frame(Options.FixedStep > 0 ? Options.FixedStep : static_cast<float>(seconds));
    WorldSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
    if (!App->Options().Replay) Settings.Watch(App->GetWorld().Service<engine::PreferenceStore>());
    if (auto* services = App->GetWorld().FindService<engine::AppServices>())
        Win.KeepScreenOn(services->KeepScreenOn());
    // The frame drawn last step goes to the window now: the software rasteriser has been
    // finishing it while the world took this step.
    Present();
    if (TestEvents) DrawnAtRest = AtRest();
    Draw(width, height);
    TakeScreenshots(width, height);
    glFlush();
    DrawnUnshown = true;
    if (!FirstFramePresented) Present(); // the first frame shows at once
    Text->EndFrame();
    if (Options.QuitAfter >= 0 && RunSeconds >= Options.QuitAfter) Running = false;
    if (App->Options().Replay && App->ReplayFinished() && !ReplayReported) {
        ExitCode = HeadlessRunner::ReportReplay(*App);
        ReplayReported = true;
#if !defined(__EMSCRIPTEN__) // a page stays on the screen the replay ended on
        Running = false;
#endif
    }

#if !defined(__EMSCRIPTEN__) // the browser paces the page's loop itself
    if (Running) WaitForNextFrame();
#endif
    return Running;
}

// While nobody touches anything, a scene that allows it runs at its calm rate; the wait then ends
// at the first input, which brings the full rate back for that very frame.
void DesktopGame::WaitForNextFrame() {
    auto now = std::chrono::steady_clock::now();
    const auto* look = App->GetWorld().FindService<engine::RenderSettings>();
    Pacer->SetCalmRate(LeftAlone(now) ? look->CalmFrameRate : 0);
    auto next = Pacer->After(now);
    if (!Pacer->IsCalm()) {
        std::this_thread::sleep_until(next);
        return;
    }
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
    if (wait.count() > 0) Input->WaitForEvent(static_cast<int>(wait.count()));
}

// Nobody has touched anything for a while, in a scene that may run calm then.
bool DesktopGame::LeftAlone(std::chrono::steady_clock::time_point now) const {
    const auto* look = App->GetWorld().FindService<engine::RenderSettings>();
    return look && look->CalmFrameRate > 0 && now - LastInput >= CalmAfter;
}

void DesktopGame::Present() {
    if (!DrawnUnshown) return;
    DrawnUnshown = false;
    Win.Swap();
    if (!FirstFramePresented) {
        FirstFramePresented = true;
        std::printf("first frame presented\n"); // start-up benchmarks wait for this line
        std::fflush(stdout);
    }
    if (TestEvents) ReportPresented();
}

// The test hook: a line for every frame shown, and one when the screen has come to rest (every
// move, slide and fade ended; endless pulses aside), so a window test waits for what it needs.
void DesktopGame::ReportPresented() {
    ++FramesShown;
    std::printf("frame %ld\n", FramesShown);
    if (DrawnAtRest && !ShownAtRest) std::printf("at rest at frame %ld\n", FramesShown);
    ShownAtRest = DrawnAtRest;
    std::fflush(stdout);
}

void DesktopGame::Handle(const engine::sdl::DesktopEvent& event) {
    using Kind = engine::sdl::DesktopEvent::Kind;
    using Key = engine::sdl::DesktopKey;
    engine::World& world = App->GetWorld();
    if (App->Options().Replay) {
        WatchReplay(event);
        return;
    }
    if (auto* look = world.FindService<game::LookInput>();
        look && Look.Handle(event, *look, IsOnTheView(event))) {
        UpdatePause();
        return;
    }
    NoteInputKind(event);
    if (auto* input = world.FindService<game::DrivingInput>())
        Driving.Handle(event, *input, world.FindService<game::MobileInput>());
    // Screens with a focus scope (the menu) take the arrows and Enter for their buttons too.
    bool focusTook = false;
    if (auto* ui = world.FindService<engine::UiSystem>(); ui && !Paused)
        focusTook = MenuFocus.Handle(event, *ui);
    switch (event.Type) {
    case Kind::Quit:
        Running = false;
        break;
    case Kind::Resized:
        OnResized();
        break;
    case Kind::FocusLost:
        Focused = false;
        ReleaseDrivingControls(); // the key-up events go to the window that has the focus now
        if (game::PlayUI* level = game::PlayUI::Instance.Get()) level->OnFocusLost();
        break;
    case Kind::FocusGained:
        Focused = true;
        break;
    case Kind::Minimised:
        Minimised = true;
        ReleaseDrivingControls();
        break;
    case Kind::Restored:
        Minimised = false;
        break;
    case Kind::PointerDown:
    case Kind::PointerUp:
    case Kind::PointerMove:
        Point(event);
        break;
    case Kind::KeyUp:
        if (event.Key == Key::H)
            if (game::PlayUI* level = game::PlayUI::Instance.Get()) level->OnHornKey(false);
        break;
    case Kind::KeyDown:
        if (event.Repeat) break;
        if (event.Key == Key::H)
            if (game::PlayUI* level = game::PlayUI::Instance.Get()) level->OnHornKey(true);
        if (event.Key == Key::F11) SwitchFullscreen();
        if (event.Key == Key::F12) RequestNamedScreenshot();
        if (event.Key == Key::F3) ShowCounter = !ShowCounter;
        // Escape closes the overlay on top first; with none it pauses.
        if (event.Key == Key::Escape && !focusTook)
            if (game::PlayUI* level = game::PlayUI::Instance.Get()) level->OnPauseKey();
        break;
    case Kind::GamepadButtonDown:
        if (event.Button == engine::sdl::GamepadButton::Start)
            if (game::PlayUI* level = game::PlayUI::Instance.Get()) level->OnPauseKey();
        break;
    default:
        break;
    }
    UpdatePause();
}

// As Escape does (the focus feed's cancel, then the pause key).
void DesktopGame::BackKey() {
    if (auto* ui = App->GetWorld().FindService<engine::UiSystem>(); ui && !Paused && ui->Focus().Cancel(*ui))
        return;
    if (game::PlayUI* level = game::PlayUI::Instance.Get()) level->OnPauseKey();
}

void DesktopGame::NoteInputKind(const engine::sdl::DesktopEvent& event) {
    using Kind = engine::sdl::DesktopEvent::Kind;
    auto* ui = App->GetWorld().FindService<engine::UiSystem>();
    if (!ui) return;
    if (event.Type == Kind::KeyDown)
        ui->SetInputKind(engine::InputKind::Keyboard);
    else if (event.Type == Kind::GamepadButtonDown ||
             (event.Type == Kind::GamepadAxisMoved && std::abs(event.AxisValue) > 0.5f))
        ui->SetInputKind(engine::InputKind::Gamepad);
    else if (event.Type == Kind::PointerDown)
        ui->SetInputKind(engine::InputKind::Touch);
}

// Window units from the top left become drawable pixels from the bottom left.
engine::Vector2 DesktopGame::UiPoint(const engine::sdl::DesktopEvent& event, engine::UiSystem& ui) {
    int windowWidth = 1, windowHeight = 1, width = 1, height = 1;
    Win.WindowSize(windowWidth, windowHeight);
    Win.DrawableSize(width, height);
    float sx = static_cast<float>(width) / static_cast<float>(std::max(windowWidth, 1));
    float sy = static_cast<float>(height) / static_cast<float>(std::max(windowHeight, 1));
    ui.SetScreenSize(width, height);
    return {event.X * sx, static_cast<float>(height) - event.Y * sy};
}

// A press with no on-screen element under it lands on the 3D view.
bool DesktopGame::IsOnTheView(const engine::sdl::DesktopEvent& event) {
    if (event.Type != engine::sdl::DesktopEvent::Kind::PointerDown || Paused) return false;
    auto* ui = App->GetWorld().FindService<engine::UiSystem>();
    return ui && !ui->Raycast(UiPoint(event, *ui));
}

void DesktopGame::Point(const engine::sdl::DesktopEvent& event) {
    auto* ui = App->GetWorld().FindService<engine::UiSystem>();
    if (!ui || Paused) return;
    engine::Vector2 point = UiPoint(event, *ui);
    using Kind = engine::sdl::DesktopEvent::Kind;
    if (event.Type == Kind::PointerDown)
        ui->PointerDown(point, event.PointerId);
    else if (event.Type == Kind::PointerUp)
        ui->PointerUp(point, event.PointerId);
    else
        ui->PointerMove(point, event.PointerId);
}

// While a recorded drive plays, the player only watches: the mouse, keys and pads would take
// the drive off its recorded path. The window's own keys still work.
void DesktopGame::WatchReplay(const engine::sdl::DesktopEvent& event) {
    using Kind = engine::sdl::DesktopEvent::Kind;
    using Key = engine::sdl::DesktopKey;
    if (event.Type == Kind::Quit) Running = false;
    if (event.Type != Kind::KeyDown || event.Repeat) return;
    if (event.Key == Key::F11) SwitchFullscreen();
    if (event.Key == Key::F12) RequestNamedScreenshot();
    if (event.Key == Key::F3) ShowCounter = !ShowCounter;
}

bool DesktopGame::AtRest() {
    engine::World& world = App->GetWorld();
    auto* tweens = world.FindService<engine::TweenSystem>();
    return !world.IsSceneLoadPending() && (!tweens || tweens->EndingCount() == 0);
}

void DesktopGame::SwitchFullscreen() {
    Win.SetFullscreen(!Win.IsFullscreen());
    Settings.FullscreenChanged(Win.IsFullscreen());
}

// A windowed size the player dragged to is kept; fullscreen sizes and the size the window
// came back to are not news.
void DesktopGame::OnResized() {
    if (Win.IsFullscreen()) return;
    std::pair<int, int> size{0, 0};
    Win.WindowSize(size.first, size.second);
    if (size == WindowedSize) return;
    WindowedSize = size;
    Settings.WindowResized(size.first, size.second);
}

void DesktopGame::RequestNamedScreenshot() {
    if (!PendingScreenshot.empty()) return; // one a frame
    std::filesystem::path path =
        ScreenshotFolder::ReserveName(Options.ScreenshotDirectory, std::time(nullptr));
    if (path.empty()) {
        engine::Log::Warning("screenshot not written: no new file can be made in " +
                             Options.ScreenshotDirectory);
        Notice = "Screenshot not saved: " + Options.ScreenshotDirectory + " cannot be written";
        NoticeUntil = RunSeconds + NoticeSeconds;
        return;
    }
    PendingScreenshot = path.string();
    PendingNamed = true;
}

// The window loses the keys and fingers held on it: what they held lets go.
void DesktopGame::ReleaseDrivingControls() {
    if (auto* input = App->GetWorld().FindService<game::DrivingInput>()) Driving.ReleaseAll(*input);
    if (auto* ui = App->GetWorld().FindService<engine::UiSystem>()) ui->ReleaseAllPointers();
}

void DesktopGame::UpdatePause() {
    bool covered = false;
#if defined(__EMSCRIPTEN__)
    covered = Page.Covered(); // the page asks to turn the phone over the game
#endif
    bool shouldPause = !Options.RunInBackground && (Minimised || !Focused || covered);
    if (shouldPause == Paused) return;
    Paused = shouldPause;
    if (auto* sound = App->GetWorld().FindService<engine::AudioSystem>()) sound->Backend().Suspend(Paused);
    engine::Log::Info(Paused ? "game paused in the background" : "game resumed");
}

void DesktopGame::Draw(int width, int height) {
    engine::World& world = App->GetWorld();
    // Decided for this very frame, so an input in it brings exact shadows at once.
    Scene->SetLeftAlone(LeftAlone(std::chrono::steady_clock::now()));
    Scene->Render(world, width, height);
    Ui->Begin(width, height);
    Painter->PaintWorld(world, width, height);
    if (ShowCounter) DrawOverlay(width, height);
    // Not in the screenshot itself.
    if (!Notice.empty() && RunSeconds < NoticeUntil && PendingScreenshot.empty())
        Painter->PaintLabel(Notice, 12, height - 12 - 2 * std::max(14, height / 45),
                            std::max(14, height / 45));
    Ui->End();
}

void DesktopGame::DrawOverlay(int /*width*/, int height) {
    double mean = Times.Mean();
    char line[96];
    // A mean of 0.02 s reads as 50 fps and 20.0 ms. The last figure is the time that 99 of 100
    // frames stay within, which shows stutter the mean hides.
    std::snprintf(line, sizeof line, "%.0f fps  %.1f ms  (99%%: %.1f ms)", mean > 0 ? 1.0 / mean : 0.0,
                  mean * 1000, Times.Quantile(0.99) * 1000);
    // A 720 pixel high window gives a size of 16; at 480 the division gives 10 and the minimum of
    // 14 applies.
    Painter->PaintLabel(line, 12, 12, std::max(14, height / 45));
}

// The timed screenshot of --screenshot, whose failure fails the run, and the F12 ones.
void DesktopGame::TakeScreenshots(int width, int height) {
    if (Options.ScreenshotAfter >= 0 && RunSeconds >= Options.ScreenshotAfter &&
        !Options.ScreenshotPath.empty()) {
        if (!WriteScreenshot(Options.ScreenshotPath, width, height) && QuitAfterScreenshot) ExitCode = 1;
        Options.ScreenshotAfter = -1;
        if (QuitAfterScreenshot) Running = false;
    }
    if (!PendingScreenshot.empty()) {
        bool written = WriteScreenshot(PendingScreenshot, width, height);
        if (PendingNamed) {
            std::error_code error;
            if (!written) std::filesystem::remove(PendingScreenshot, error); // the empty file reserved for it
            Notice =
                written ? "Screenshot saved to " + PendingScreenshot : "Screenshot not saved (see the log)";
            NoticeUntil = RunSeconds + NoticeSeconds;
        }
        PendingScreenshot.clear();
        PendingNamed = false;
    }
}

bool DesktopGame::WriteScreenshot(const std::string& path, int width, int height) {
    std::vector<std::uint8_t> pixels = engine::gl::ReadFramePixels(width, height);
    std::string error;
    bool written = engine::gl::WritePng(path, width, height, pixels, &error);
    if (written)
        std::printf("screenshot %s at %.2f s\n", path.c_str(), RunSeconds);
    else
        engine::Log::Warning("screenshot not written to " + path + ": " + error);
    std::fflush(stdout);
    return written;
}

} // namespace app

#if defined(__EMSCRIPTEN__)
// Where an active object of the running game is on the canvas, in its pixels from the top left:
// x, y, width and height into `rect`; 0 when there is no such object. Browser tests click buttons by it.
extern "C" EMSCRIPTEN_KEEPALIVE int cargo_screen_rect(const char* name, float* rect) {
    if (!app::PageGame) return 0;
    engine::GameObject* object = app::PageGame->Game().GetWorld().Find(name);
    if (!object) return 0;
    engine::Rect r = engine::UiLayout::ScreenRectOf(object->GetTransform()); // from the lower left
    int width = 0, height = 0;
    app::PageGame->Window().DrawableSize(width, height);
    rect[0] = r.X;
    rect[1] = static_cast<float>(height) - r.Y - r.Height;
    rect[2] = r.Width;
    rect[3] = r.Height;
    return 1;
}

// The browser's back, caught by the page so that it never leaves the game by accident.
extern "C" EMSCRIPTEN_KEEPALIVE void cargo_back_key() {
    if (app::PageGame) app::PageGame->BackKey();
}

// A reading of the device's orientation, as the sideways tilt of the screen held in front of the
// player: degrees, positive to the right.
extern "C" EMSCRIPTEN_KEEPALIVE void cargo_device_tilt(float degrees) {
    if (app::PageGame && std::isfinite(degrees)) app::PageGame->SetDeviceTilt(degrees);
}

// Where the truck is going, for browser tests: speed in km/h, heading in degrees (clockwise from
// above), and the driving controls read now: throttle 0..1 and steer -1..1. 0 without a truck.
extern "C" EMSCRIPTEN_KEEPALIVE int cargo_truck_state(float* state) {
    if (!app::PageGame) return 0;
    engine::World& world = app::PageGame->Game().GetWorld();
    auto* truck = world.FindObjectOfType<game::TruckController>();
    auto* mobile = world.FindService<game::MobileInput>();
    if (!truck || !mobile) return 0;
    const engine::Vector3 forward = truck->GetTransform().Forward();
    const game::VehicleControls controls = mobile->Read();
    state[0] = truck->SpeedKmh();
    state[1] = std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f;
    state[2] = controls.Throttle;
    state[3] = controls.Steer;
    return 1;
}

// Saves the game now: the page calls it when it is hidden or closed.
extern "C" EMSCRIPTEN_KEEPALIVE void cargo_save_now() {
    if (!app::PageGame) return;
    if (auto* prefs = app::PageGame->Game().GetWorld().FindService<engine::PreferenceStore>()) prefs->Save();
}
#endif
