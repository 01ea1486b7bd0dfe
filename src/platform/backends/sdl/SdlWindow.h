#pragma once
// The game's window with its OpenGL 3.3 core context: opened once, resized by the player,
// switched between windowed and fullscreen, swapped every frame.

#include <string>

struct SDL_Window;

namespace engine::sdl {

struct WindowSettings {
    std::string Title = "Cargo Truck";
    int Width = 1280; // window size in screen units when windowed
    int Height = 720;
    bool Fullscreen = false;
    bool Vsync = true;
    std::string IconPath; // a PNG file; empty: no icon
};

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Starts SDL's video, opens the window and makes its GL context current; false, with the
    // reason logged, when no display or no GL 3.3 core context is available.
    bool Open(const WindowSettings& settings);
    void Swap();
    // Shows this PNG as the window's icon; a missing or unreadable file leaves the default.
    void SetIcon(const std::string& pngPath);
    // The directory of the running program, ending in a separator; empty when unknown.
    static std::string ProgramDirectory();
    // Blocks or allows the screensaver and display sleep while the game runs; cheap to call
    // every frame, as SDL is only told of changes.
    void KeepScreenOn(bool keepOn);
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return Fullscreen; }
    // Size of the GL drawable in pixels (differs from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    // Size of the window in screen units, in which pointer positions arrive.
    void WindowSize(int& width, int& height) const;
    // True when a swap waits for the display (vsync was asked for and the driver took it).
    bool SwapWaitsForDisplay() const { return SwapWaits; }
    // The refresh rate of the window's display in frames a second; 0 when unknown.
    int RefreshRate() const;
    // The GL_RENDERER string, for the log and the benchmark.
    std::string RendererName() const;
    SDL_Window* Handle() const { return Window; }
    // Milliseconds since SDL started; for frame pacing.
    static void Delay(int milliseconds);

private:
    SDL_Window* Window = nullptr;
    void* Context = nullptr;
    bool Fullscreen = false;
    bool SwapWaits = false;
    int ScreenOn = -1; // unknown until the first KeepScreenOn
};

} // namespace engine::sdl
