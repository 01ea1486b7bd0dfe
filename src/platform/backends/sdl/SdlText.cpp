/*
 * Draws strings with SDL_ttf into white textures and caches them, so text shown again is not drawn
 * again. Open comes first: it starts the library and loads both fonts. Render answers from Cache
 * or draws with a font from FontFor, stamping the entry with the current Frame. EndFrame advances
 * that counter and drops entries long unused, so it should run once per frame.
 */
#include "platform/backends/sdl/SdlText.h"

#include "platform/engine/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace engine::sdl {

SdlText::~SdlText() {
    // Fonts must be closed before TTF_Quit shuts down the library they depend on.
    for (void* font : Fonts)
        if (font) TTF_CloseFont(static_cast<TTF_Font*>(font));
    if (Started) TTF_Quit();
}

bool SdlText::Open(const std::string& regularPath, const std::string& boldPath) {
    if (!Started) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("text rendering not available: ") + TTF_GetError());
            return false;
        }
        Started = true;
    }
    Paths[0] = regularPath;
    Paths[1] = boldPath;
    // Loading both styles now makes an unreadable font file fail here instead of at the first
    // Render.
    return FontFor(24, false) != nullptr && FontFor(24, true) != nullptr;
}

// Each style has one open font, resized on demand. A returned pointer therefore changes size at
// the next call for that style with another size, and must be used before then.
void* SdlText::FontFor(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    const int style = bold ? 1 : 0;
    auto* font = static_cast<TTF_Font*>(Fonts[style]);
    if (!font) {
        font = TTF_OpenFont(Paths[style].c_str(), pixelSize);
        if (!font) {
            Log::Error("font " + Paths[style] + " cannot be opened: " + TTF_GetError());
            return nullptr;
        }
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        Fonts[style] = font;
        Sizes[style] = pixelSize;
    }
    if (Sizes[style] != pixelSize) {
        if (TTF_SetFontSize(font, pixelSize) != 0) {
            Log::Warning("font size " + std::to_string(pixelSize) + " not available: " + TTF_GetError());
            return nullptr;
        }
        Sizes[style] = pixelSize;
    }
    return font;
}

TextPicture SdlText::Render(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                            TextAlign align) {
    if (text.empty()) return {};
    Key key{text, pixelSize, bold, wrapWidth, static_cast<int>(align)};
    if (auto it = Cache.find(key); it != Cache.end()) {
        it->second.LastUsed = Frame;
        return it->second.Result;
    }
    auto* font = static_cast<TTF_Font*>(FontFor(pixelSize, bold));
    if (!font) return {};
    TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    // WhiteWithAlpha below depends on this colour: only alpha may vary between pixels.
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* drawn = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                                        static_cast<Uint32>(wrapWidth))
                                       : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!drawn) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return {};
    std::vector<std::uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    // Copied row by row because a surface's pitch may exceed width * 4. At width 5 and pitch 32,
    // row 2 is read from byte 64 and written at byte 40.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(rgba->w) * 4);
    TextPicture result;
    result.Width = rgba->w;
    result.Height = rgba->h;
    result.Picture = std::make_shared<Texture>(rgba->w, rgba->h, std::move(pixels), "text");
    result.Picture->FreeAfterUpload = true; // drawn only: the GPU's copy is enough
    result.Picture->WhiteWithAlpha = true;
    SDL_FreeSurface(rgba);
    Cache[key] = Entry{result, Frame};
    return result;
}

// Sweeps every 60th frame and drops entries unused for more than 300. One last used at frame 10
// survives the sweep at 300 (age 290) and goes at 360 (age 350).
void SdlText::EndFrame() {
    ++Frame;
    if (Frame % 60 != 0) return;
    for (auto it = Cache.begin(); it != Cache.end();)
        it = Frame - it->second.LastUsed > 300 ? Cache.erase(it) : std::next(it);
}

} // namespace engine::sdl
