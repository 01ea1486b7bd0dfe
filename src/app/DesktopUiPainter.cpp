#include "app/DesktopUiPainter.h"

#include "platform/backends/gl/GlResources.h"
#include "platform/backends/gl/GlUiRenderer.h"
#include "platform/backends/sdl/SdlText.h"
#include "platform/engine/World.h"

namespace app {

void DesktopUiPainter::PaintWorld(engine::World& /*world*/, int /*width*/, int /*height*/) {}

void DesktopUiPainter::PaintLabel(const std::string& text, float x, float y, int pixelSize) {
    engine::sdl::TextPicture picture = Text.Render(text, pixelSize, true);
    if (!picture.Picture) return;
    float pad = static_cast<float>(pixelSize) * 0.35f;
    engine::gl::UiQuad backing;
    backing.X = x;
    backing.Y = y;
    backing.Width = static_cast<float>(picture.Width) + 2 * pad;
    backing.Height = static_cast<float>(picture.Height) + pad;
    backing.Tint = {0, 0, 0, 0.55f};
    backing.Radius = pad;
    Quads.Draw(backing);
    engine::gl::UiQuad label;
    label.X = x + pad;
    label.Y = y + pad / 2;
    label.Width = static_cast<float>(picture.Width);
    label.Height = static_cast<float>(picture.Height);
    label.Texture = Textures.TextureFor(picture.Picture);
    label.Softness = 0;
    Quads.Draw(label);
}

} // namespace app
