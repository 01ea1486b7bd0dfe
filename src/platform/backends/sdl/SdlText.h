#pragma once
// Turns strings into white pictures with SDL2_ttf (DejaVu Sans), cached by text, size and style
// so a label is rasterised once, not every frame. Tint the picture when drawing it. One font is
// open per style and set to each label's size when it is rasterised: a font opened per size
// keeps its own face, shaper and glyph cache (a few hundred kilobytes each, dozens of sizes).

#include "platform/picture/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace engine::sdl {

enum class TextAlign { Left, Center, Right };

struct TextPicture {
    std::shared_ptr<Texture> Picture; // nullptr for empty text
    int Width = 0, Height = 0;        // pixels
};

class SdlText {
public:
    SdlText() = default;
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // Opens the regular and bold fonts; false, with the reason logged, when either is missing.
    bool Open(const std::string& regularPath, const std::string& boldPath);
    // The picture of text at this pixel size, wrapped at wrapWidth pixels when positive.
    TextPicture Render(const std::string& text, int pixelSize, bool bold, int wrapWidth = 0,
                       TextAlign align = TextAlign::Left);
    // Drops the pictures not asked for during the last few hundred frames; call once a frame.
    void EndFrame();

private:
    using Key = std::tuple<std::string, int, bool, int, int>;
    struct Entry {
        TextPicture Result;
        long LastUsed = 0;
    };
    // The style's font set to this size; nullptr (logged) when it cannot be opened.
    void* FontFor(int pixelSize, bool bold);

    std::string Paths[2];
    void* Fonts[2] = {nullptr, nullptr}; // regular, bold
    int Sizes[2] = {0, 0};               // the pixel size each is set to
    std::map<Key, Entry> Cache;
    long Frame = 0;
    bool Started = false;
};

} // namespace engine::sdl
