#pragma once
// The game's window on the virtual display, for tests that run the real program: find it, read
// its pixels, click on it as a person does. Include after GoogleTest: Xlib's macros clash with it.

#include "platform/engine/Math.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace windowtest {

using Clock = std::chrono::steady_clock;
inline constexpr int Width = 1280, Height = 720;

inline double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs a program without a shell; returns its exit code and, when asked, its first output line.
inline int Run(const std::vector<std::string>& args, std::string* output = nullptr) {
    std::string command;
    for (const auto& a : args)
        command += "'" + a + "' ";
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return -1;
    char line[256] = {0};
    if (output && fgets(line, sizeof line, pipe)) *output = line;
    while (fgets(line, sizeof line, pipe)) {
    }
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Rgb {
    int R = 0, G = 0, B = 0;
};

inline Rgb ToRgb(engine::Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

inline bool Near(Rgb a, Rgb b, int tolerance = 6) {
    return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance &&
           std::abs(a.B - b.B) <= tolerance;
}

// The game's window on the X display, its pixels and a pointer on it.
class GameWindow {
public:
    ~GameWindow() {
        if (Display) XCloseDisplay(Display);
    }
    // Finds the game's window once the program has shown its first frame; nextFrame waits for
    // another frame of the program (false: it ended), between tries while the window maps.
    bool Find(const std::function<bool()>& nextFrame) {
        Display = XOpenDisplay(nullptr);
        if (!Display) return false;
        for (int tries = 0; tries < 600; ++tries) {
            std::string id;
            if (Run({"xdotool", "search", "--onlyvisible", "--name", "Cargo Truck"}, &id) == 0 &&
                !id.empty()) {
                Id = static_cast<Window>(std::stoul(id));
                return true;
            }
            if (!nextFrame()) return false;
        }
        return false;
    }
    // The window's pixels as RGBA, top row first.
    std::vector<std::uint8_t> Capture() {
        std::vector<std::uint8_t> rgba(static_cast<size_t>(Width) * Height * 4, 0);
        XImage* image = XGetImage(Display, Id, 0, 0, Width, Height, AllPlanes, ZPixmap);
        if (!image) return rgba;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                unsigned long p = XGetPixel(image, x, y);
                size_t i = (static_cast<size_t>(y) * Width + static_cast<size_t>(x)) * 4;
                rgba[i] = static_cast<std::uint8_t>((p >> 16) & 0xff);
                rgba[i + 1] = static_cast<std::uint8_t>((p >> 8) & 0xff);
                rgba[i + 2] = static_cast<std::uint8_t>(p & 0xff);
                rgba[i + 3] = 255;
            }
        XDestroyImage(image);
        return rgba;
    }
    // A left click at a point of the UI (pixels from the lower left), as a person makes it.
    bool Click(engine::Vector2 uiPoint) {
        int x = static_cast<int>(uiPoint.x), y = Height - static_cast<int>(uiPoint.y);
        return Run({"xdotool", "mousemove", "--window", std::to_string(Id), std::to_string(x),
                    std::to_string(y), "click", "1"}) == 0;
    }

    // Holds the left button down at one point and drags sideways in small steps, with
    // betweenSteps (the game's next frame) after each.
    bool Drag(engine::Vector2 from, float dx, int steps, const std::function<bool()>& betweenSteps) {
        bool ok = Run({"xdotool", "mousemove", "--window", std::to_string(Id), X(from), Y(from), "mousedown",
                       "1"}) == 0;
        for (int i = 1; i <= steps; ++i) {
            engine::Vector2 at{from.x + dx * static_cast<float>(i) / static_cast<float>(steps), from.y};
            ok = ok && Run({"xdotool", "mousemove", "--window", std::to_string(Id), X(at), Y(at)}) == 0 &&
                 betweenSteps();
        }
        return Run({"xdotool", "mouseup", "1"}) == 0 && ok;
    }
    // A key press (xdotool's key names) after giving the window the keyboard focus.
    bool Key(const std::string& key) {
        Run({"xdotool", "windowfocus", "--sync", std::to_string(Id)});
        return Run({"xdotool", "key", key}) == 0;
    }

private:
    static std::string X(engine::Vector2 p) { return std::to_string(static_cast<int>(p.x)); }
    static std::string Y(engine::Vector2 p) { return std::to_string(Height - static_cast<int>(p.y)); }

    ::Display* Display = nullptr;
    Window Id = 0;
};

inline Rgb PixelAt(const std::vector<std::uint8_t>& rgba, engine::Vector2 uiPoint) {
    int x = std::clamp(static_cast<int>(uiPoint.x), 0, Width - 1);
    int y = std::clamp(Height - 1 - static_cast<int>(uiPoint.y), 0, Height - 1);
    size_t i = (static_cast<size_t>(y) * Width + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

} // namespace windowtest
