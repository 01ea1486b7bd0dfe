#pragma once
// Paints the game's user interface with the GL quad renderer and SDL2_ttf text: the canvases of
// the world scaled from their reference size to the window, and small overlays (frame counter).

#include "platform/engine/Math.h"

#include <string>

namespace engine {
class World;
class Image;
class Text;
} // namespace engine
namespace engine::gl {
class GlResources;
class GlUiRenderer;
struct UiQuad;
} // namespace engine::gl
namespace engine::sdl {
class SdlText;
}

namespace app {

class DesktopUiPainter {
public:
    DesktopUiPainter(engine::gl::GlUiRenderer& quads, engine::gl::GlResources& textures,
                     engine::sdl::SdlText& text)
        : Quads(quads), Textures(textures), Text(text) {}

    // Draws every visible canvas of the world over the 3D view.
    void PaintWorld(engine::World& world, int width, int height);
    // A line of text with its top left at x, y (pixels) on a dark rounded backing.
    void PaintLabel(const std::string& text, float x, float y, int pixelSize);

private:
    void PaintFocusHalo(engine::gl::UiQuad quad, float radius);
    void PaintImage(const engine::Image& image, engine::gl::UiQuad quad, float scale);
    // scale: screen pixels per canvas unit of the text; canvasScale: of its canvas alone.
    void PaintText(const engine::Text& text, engine::gl::UiQuad quad, float scale, float canvasScale);

    engine::gl::GlUiRenderer& Quads;
    engine::gl::GlResources& Textures;
    engine::sdl::SdlText& Text;
};

} // namespace app
