#include "app/DesktopGame.h"

#include "app/DesktopUiPainter.h"
#include "app/EffectsDemoScene.h"
#include "app/ForestScene.h"
#include "app/HeadlessRunner.h"
#include "app/RenderDemoScene.h"
#include "app/StopSignals.h"
#include "level/PlayUI.h"
#include "platform/app/AppServices.h"
#include "platform/backends/gl/GlSceneRenderer.h"
#include "platform/backends/gl/GlUiRenderer.h"
#include "platform/backends/gl/PngFile.h"
#include "platform/backends/sdl/SdlInput.h"
#include "platform/backends/sdl/SdlMixerAudioBackend.h"
#include "platform/backends/sdl/SdlText.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicles/DrivingInput.h"
#include "platform/vehicles/LookInput.h"
#include "platform/vehicles/MobileInput.h"

#include <malloc.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdio>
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

std::string TimestampedName() {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return std::string("cargo-truck-") + stamp + ".png";
}

} // namespace

DesktopGame::DesktopGame(DesktopOptions options) : Options(std::move(options)) {
    Options.Game.Headless = false;
    ShowCounter = Options.ShowFrameCounter;
    if (Options.ScreenshotAfter >= 0 && !Options.ScreenshotPath.empty()) QuitAfterScreenshot = true;
    if (Options.Game.Replay) Options.RunInBackground = true; // watched, not played: never paused
}

DesktopGame::~DesktopGame() {
    if (App) App->Shutdown();
    // The GL objects go before the window takes the context with it.
    App.reset();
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
    Input = std::make_unique<engine::sdl::SdlInput>();
    Scene = std::make_unique<engine::gl::GlSceneRenderer>();
    Ui = std::make_unique<engine::gl::GlUiRenderer>();
    Text = std::make_unique<engine::sdl::SdlText>();
    if (!Scene->Initialise() || !Ui->Initialise()) return false;
    if (!Text->Open(RegularFont, BoldFont)) return false;
    Painter = std::make_unique<DesktopUiPainter>(*Ui, Scene->Resources(), *Text);

    GameOptions gameOptions = Options.Game;
    gameOptions.AudioOutput = [this]() -> std::unique_ptr<engine::AudioBackend> {
        std::unique_ptr<engine::sdl::SdlMixerAudioBackend> mixer = engine::sdl::SdlMixerAudioBackend::Open();
        Sound = mixer.get();
        return mixer;
    };
    App = std::make_unique<GameApp>(gameOptions);
    engine::World& world = App->GetWorld();
    if (!world.FindService<engine::RenderSettings>())
        world.Provide<engine::RenderSettings>(std::make_shared<engine::RenderSettings>());
    if (Options.Quality >= 0)
        world.Service<engine::RenderSettings>().QualityLevel = std::clamp(Options.Quality, 0, 2);
    world.RegisterScene(RenderDemoSceneName, BuildRenderDemoScene);
    world.RegisterScene(ForestSceneName, BuildForestScene);
    RegisterEffectsDemoScenes(world);
    world.OnSceneLoaded = [this](const std::string& name) {
        std::printf("scene %s at %.2f s\n", name.c_str(), RunSeconds);
        std::fflush(stdout);
    };
    if (!App->Start()) {
        UnknownScene = true;
        return false;
    }
    LastFrame = std::chrono::steady_clock::now();
    return true;
}

int DesktopGame::Run() {
    while (Step()) {
    }
    App->Shutdown();
    if (int signal = StopSignals::Received()) {
        std::printf("stopped by %s at %.2f s; the game is saved\n", StopSignals::Name(signal), RunSeconds);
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
    for (const auto& event : events)
        Handle(event);
    UpdateMouseHold();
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
    int width = 0, height = 0;
    Win.DrawableSize(width, height);
    if (auto* ui = App->GetWorld().FindService<engine::UiSystem>()) ui->SetScreenSize(width, height);
    App->Frame(Options.FixedStep > 0 ? Options.FixedStep : static_cast<float>(seconds));
    WorldSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
    if (auto* services = App->GetWorld().FindService<engine::AppServices>())
        Win.KeepScreenOn(services->KeepScreenOn());
    // The frame drawn last step goes to the window now: the software rasteriser has been
    // finishing it while the world took this step.
    Present();
    Draw(width, height);
    TakeScreenshots(width, height);
    glFlush();
    DrawnUnshown = true;
    if (!FirstFramePresented) Present(); // the first frame shows at once
    Text->EndFrame();
    if (Options.QuitAfter >= 0 && RunSeconds >= Options.QuitAfter) Running = false;
    if (App->Options().Replay && App->ReplayFinished()) {
        ExitCode = HeadlessRunner::ReportReplay(*App);
        Running = false;
    }

#if !defined(__EMSCRIPTEN__) // the browser paces the page's loop itself
    if (Running) std::this_thread::sleep_until(Pacer->After(std::chrono::steady_clock::now()));
#endif
    return Running;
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
}

void DesktopGame::Handle(const engine::sdl::DesktopEvent& event) {
    using Kind = engine::sdl::DesktopEvent::Kind;
    using Key = engine::sdl::DesktopKey;
    engine::World& world = App->GetWorld();
    if (App->Options().Replay) {
        WatchReplay(event);
        return;
    }
    if (auto* look = world.FindService<engine::LookInput>(); look && Look.Handle(event, *look)) {
        UpdatePause();
        return;
    }
    if (auto* input = world.FindService<engine::DrivingInput>())
        Driving.Handle(event, *input, world.FindService<engine::MobileInput>());
    // Screens with a focus scope (the menu) take the arrows and Enter for their buttons too.
    if (auto* ui = world.FindService<engine::UiSystem>(); ui && !Paused) MenuFocus.Handle(event, *ui);
    switch (event.Type) {
    case Kind::Quit:
        Running = false;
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
        if (event.Key == Key::F11) Win.SetFullscreen(!Win.IsFullscreen());
        if (event.Key == Key::F12) PendingScreenshot = Options.ScreenshotDirectory + "/" + TimestampedName();
        if (event.Key == Key::F3) ShowCounter = !ShowCounter;
        if (event.Key == Key::Escape)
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

void DesktopGame::Point(const engine::sdl::DesktopEvent& event) {
    auto* ui = App->GetWorld().FindService<engine::UiSystem>();
    if (!ui || Paused) return;
    // Window units from the top left become drawable pixels from the bottom left.
    int windowWidth = 1, windowHeight = 1, width = 1, height = 1;
    Win.WindowSize(windowWidth, windowHeight);
    Win.DrawableSize(width, height);
    float sx = static_cast<float>(width) / static_cast<float>(std::max(windowWidth, 1));
    float sy = static_cast<float>(height) / static_cast<float>(std::max(windowHeight, 1));
    ui->SetScreenSize(width, height);
    engine::Vector2 point{event.X * sx, static_cast<float>(height) - event.Y * sy};
    using Kind = engine::sdl::DesktopEvent::Kind;
    if (event.Type == Kind::PointerDown && Look.IsLetGo() && !ui->Raycast(point)) Look.PressedOnTheView();
    if (event.Type == Kind::PointerDown)
        ui->PointerDown(point);
    else if (event.Type == Kind::PointerUp)
        ui->PointerUp(point);
    else
        ui->PointerMove(point);
}

// While a recorded drive plays, the player only watches: the mouse, keys and pads would take
// the drive off its recorded path. The window's own keys still work.
void DesktopGame::WatchReplay(const engine::sdl::DesktopEvent& event) {
    using Kind = engine::sdl::DesktopEvent::Kind;
    using Key = engine::sdl::DesktopKey;
    if (event.Type == Kind::Quit) Running = false;
    if (event.Type != Kind::KeyDown || event.Repeat) return;
    if (event.Key == Key::F11) Win.SetFullscreen(!Win.IsFullscreen());
    if (event.Key == Key::F12) PendingScreenshot = Options.ScreenshotDirectory + "/" + TimestampedName();
    if (event.Key == Key::F3) ShowCounter = !ShowCounter;
}

void DesktopGame::ReleaseDrivingControls() {
    if (auto* input = App->GetWorld().FindService<engine::DrivingInput>()) Driving.ReleaseAll(*input);
}

void DesktopGame::UpdateMouseHold() {
    auto* look = App->GetWorld().FindService<engine::LookInput>();
    Win.HoldMouse(look && !App->Options().Replay && Look.Holds(*look, Focused && !Minimised));
}

void DesktopGame::UpdatePause() {
    bool shouldPause = !Options.RunInBackground && (Minimised || !Focused);
    if (shouldPause == Paused) return;
    Paused = shouldPause;
    if (Sound) Sound->Suspend(Paused);
    engine::Log::Info(Paused ? "game paused in the background" : "game resumed");
}

void DesktopGame::Draw(int width, int height) {
    engine::World& world = App->GetWorld();
    Scene->Render(world, width, height);
    Ui->Begin(width, height);
    Painter->PaintWorld(world, width, height);
    if (ShowCounter) DrawOverlay(width, height);
    Ui->End();
}

void DesktopGame::DrawOverlay(int /*width*/, int height) {
    double mean = Times.Mean();
    char line[96];
    std::snprintf(line, sizeof line, "%.0f fps  %.1f ms  (99%%: %.1f ms)", mean > 0 ? 1.0 / mean : 0.0,
                  mean * 1000, Times.Quantile(0.99) * 1000);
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
        WriteScreenshot(PendingScreenshot, width, height);
        PendingScreenshot.clear();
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

// Saves the game now: the page calls it when it is hidden or closed.
extern "C" EMSCRIPTEN_KEEPALIVE void cargo_save_now() {
    if (!app::PageGame) return;
    if (auto* prefs = app::PageGame->Game().GetWorld().FindService<engine::PreferenceStore>()) prefs->Save();
}
#endif
