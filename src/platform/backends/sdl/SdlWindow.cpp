/*
 * Creates an SDL window with an OpenGL context and wraps the SDL, GL and browser calls that act on
 * it. Open comes first: it starts SDL's video, sets the context attributes, creates the window,
 * then the context, and last the swap interval and icon. Swap, RendererName and the size queries
 * rely on the handles it leaves, which the destructor releases. Under Emscripten the page, not
 * SDL, switches fullscreen and sizes the canvas, so those methods have two branches.
 */
#include "platform/backends/sdl/SdlWindow.h"

#include "platform/backends/gl/GlApi.h"
#include "platform/engine/Log.h"

#include <SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>
#endif
#include <stb/stb_image.h>

namespace engine::sdl {

// The context goes before the window it was created for. Either handle may be null when Open
// stopped part way.
SdlWindow::~SdlWindow() {
    if (Context) SDL_GL_DeleteContext(Context);
    if (Window) SDL_DestroyWindow(Window);
    if (Window || Context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("no display for the game window: ") + SDL_GetError());
        return false;
    }
#if defined(__EMSCRIPTEN__)
    // OpenGL ES 3.0 is WebGL 2 in the browser.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
#if defined(__EMSCRIPTEN__)
    // The page fits the canvas to its viewport and picks its resolution (app::PageScreen); SDL
    // keeps its window units, in which pointer positions arrive, at the size asked for.
    Uint32 flags = SDL_WINDOW_OPENGL;
#else
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    // The desktop variant keeps the display's current mode rather than switching it to Width by
    // Height.
    if (settings.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    Window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              settings.Width, settings.Height, flags);
    if (!Window) {
        Log::Error(std::string("the game window cannot be opened: ") + SDL_GetError());
        return false;
    }
    Fullscreen = settings.Fullscreen;
    Context = SDL_GL_CreateContext(Window);
    if (!Context) {
        Log::Error(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
        return false;
    }
    // The swap interval belongs to the current context, so this has to come before it is set.
    SDL_GL_MakeCurrent(Window, Context);
    // Xvfb and some drivers cannot change the swap interval; the frame loop then paces itself.
    if (SDL_GL_SetSwapInterval(settings.Vsync ? 1 : 0) != 0)
        Log::Info(std::string("swap interval not changed: ") + SDL_GetError());
    // Reads the interval back, since a request can fail: with vsync asked for but an interval of 0
    // in force, SwapWaits stays false.
    SwapWaits = settings.Vsync && SDL_GL_GetSwapInterval() != 0;
    if (!settings.IconPath.empty()) SetIcon(settings.IconPath);
    return true;
}

void SdlWindow::SetIcon(const std::string& pngPath) {
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds, so a row is width * 4
    // bytes: 128 for a 32-pixel icon.
    stbi_uc* pixels = stbi_load(pngPath.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        Log::Info("window icon not found at " + pngPath);
        return;
    }
    // The surface borrows pixels rather than copying them, so they are freed only after the
    // surface.
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                               SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(Window, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
}

std::string SdlWindow::ProgramDirectory() {
    // SDL allocates this string for the caller and returns null on failure, which becomes an empty
    // directory.
    char* base = SDL_GetBasePath();
    std::string directory = base ? base : "";
    SDL_free(base);
    return directory;
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(Window);
}

void SdlWindow::KeepScreenOn(bool keepOn) {
    // ScreenOn starts at -1, which equals neither 0 nor 1, so the first call always reaches SDL.
    if (ScreenOn == static_cast<int>(keepOn)) return;
    ScreenOn = keepOn;
    if (keepOn)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

#if defined(__EMSCRIPTEN__)
namespace {
// The whole page goes fullscreen (src/app/browser/screen.js), so the canvas keeps following it.
EM_JS(void, cargo_page_fullscreen, (int on), {
    if (Module.cargoFullscreen) Module.cargoFullscreen(Boolean(on));
});
} // namespace
#endif

void SdlWindow::SetFullscreen(bool fullscreen) {
    if (!Window || fullscreen == Fullscreen) return;
#if defined(__EMSCRIPTEN__)
    cargo_page_fullscreen(fullscreen ? 1 : 0);
    Fullscreen = fullscreen;
#else
    // Fullscreen changes only on success, so after a refusal IsFullscreen still tells the real
    // state and a later call tries again.
    if (SDL_SetWindowFullscreen(Window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        Fullscreen = fullscreen;
    else
        Log::Warning(std::string("fullscreen not available: ") + SDL_GetError());
#endif
}

void SdlWindow::DrawableSize(int& width, int& height) const {
#if defined(__EMSCRIPTEN__)
    emscripten_get_canvas_element_size("#canvas", &width, &height); // sized by the page
#else
    // On a display with twice the density, a window 1280 units wide gives 2560 pixels here.
    SDL_GL_GetDrawableSize(Window, &width, &height);
#endif
}

void SdlWindow::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(Window, &width, &height);
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode;
    int display = Window ? SDL_GetWindowDisplayIndex(Window) : -1;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

std::string SdlWindow::RendererName() const {
    // glGetString returns null without a current context; a question mark then takes the string's
    // place.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(name ? name : "?") + ", GL " + (version ? version : "?");
}

void SdlWindow::Delay(int milliseconds) {
    // A negative wait cast to Uint32 would wrap: -1 would become 4294967295 ms, about 49 days.
    if (milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
}

} // namespace engine::sdl
