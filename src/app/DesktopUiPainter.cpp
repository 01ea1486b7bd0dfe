#include "app/DesktopUiPainter.h"

#include "platform/backends/gl/GlResources.h"
#include "platform/backends/gl/GlUiRenderer.h"
#include "platform/backends/sdl/SdlText.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

constexpr float Pi = 3.14159265f;
// DejaVu's line is about 1.16 em: a font size given as a line height becomes this em size.
constexpr float LineToEm = 1.0f / 1.16f;

engine::sdl::TextAlign HorizontalOf(engine::TextAlignment a) {
    using A = engine::TextAlignment;
    if (a == A::UpperLeft || a == A::MiddleLeft || a == A::LowerLeft) return engine::sdl::TextAlign::Left;
    if (a == A::UpperRight || a == A::MiddleRight || a == A::LowerRight) return engine::sdl::TextAlign::Right;
    return engine::sdl::TextAlign::Center;
}

// 0 top, 0.5 middle, 1 bottom.
float VerticalOf(engine::TextAlignment a) {
    using A = engine::TextAlignment;
    if (a == A::UpperLeft || a == A::UpperCenter || a == A::UpperRight) return 0;
    if (a == A::LowerLeft || a == A::LowerCenter || a == A::LowerRight) return 1;
    return 0.5f;
}

// The part of an image its fill amount shows.
void ApplyFill(const engine::Image& image, engine::gl::UiQuad& quad) {
    if (image.Type != engine::ImageType::Filled) return;
    float fill = image.FillAmount();
    switch (image.FillMethod) {
    case engine::ImageFillMethod::Horizontal:
        if (image.FillOrigin == 1)
            quad.ClipX0 = 1 - fill;
        else
            quad.ClipX1 = fill;
        break;
    case engine::ImageFillMethod::Vertical: // quads run top to bottom, the fill origin bottom to top
        if (image.FillOrigin == 1)
            quad.ClipY1 = fill;
        else
            quad.ClipY0 = 1 - fill;
        break;
    case engine::ImageFillMethod::Radial360: {
        const float starts[4] = {-Pi / 2, 0, Pi / 2, Pi}; // bottom, right, top, left
        quad.Sweep = fill;
        quad.SweepStart = starts[std::clamp(image.FillOrigin, 0, 3)];
        quad.SweepClockwise = image.FillClockwise;
        break;
    }
    }
}

bool OnScreen(const engine::UiDrawItem& item, const engine::Rect& screen) {
    const engine::Rect& r = item.ScreenRect;
    if (r.IsEmpty() || item.DrawColor.a <= 0) return false;
    constexpr float ShadowReach = 40; // pixels a drop shadow may reach past its image
    return r.X - ShadowReach < screen.X + screen.Width && screen.X < r.X + r.Width + ShadowReach &&
           r.Y - ShadowReach < screen.Y + screen.Height && screen.Y < r.Y + r.Height + ShadowReach;
}

} // namespace

void DesktopUiPainter::PaintWorld(engine::World& world, int width, int height) {
    auto* ui = world.FindService<engine::UiSystem>();
    if (!ui) return;
    const engine::Button* focused = ui->Focus().Focused(*ui);
    const engine::Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (const engine::UiDrawItem& item : ui->DrawList()) {
        // Pages waiting off screen and overlays shrunk to nothing cost a draw call each for
        // nothing; a software renderer feels hundreds of them.
        if (!OnScreen(item, screen)) continue;
        // The UI measures from the lower left, the quads from the top left.
        engine::gl::UiQuad quad;
        quad.X = item.ScreenRect.X;
        quad.Y = static_cast<float>(height) - item.ScreenRect.Y - item.ScreenRect.Height;
        quad.Width = item.ScreenRect.Width;
        quad.Height = item.ScreenRect.Height;
        quad.Tint = item.DrawColor;
        if (item.AsImage && focused && &item.AsImage->GetGameObject() == &focused->GetGameObject())
            PaintFocusHalo(quad, item.AsImage->CornerRadius * item.PixelScale.x);
        if (item.AsImage)
            PaintImage(*item.AsImage, quad, item.PixelScale.x);
        else if (item.AsText)
            PaintText(*item.AsText, quad, item.PixelScale.y, item.CanvasScale);
    }
}

void DesktopUiPainter::PaintFocusHalo(engine::gl::UiQuad quad, float radius) {
    // A bright rim around the focused button, drawn under it, so keyboard players see where
    // Enter goes.
    const float reach = std::max(6.0f, quad.Height * 0.09f);
    quad.X -= reach;
    quad.Y -= reach;
    quad.Width += 2 * reach;
    quad.Height += 2 * reach;
    quad.Radius = radius + reach;
    quad.Softness = 2;
    quad.Texture = 0;
    quad.Tint = {1, 1, 1, 1}; // white, apart from the game's gold highlights
    Quads.Draw(quad);
}

void DesktopUiPainter::PaintImage(const engine::Image& image, engine::gl::UiQuad quad, float scale) {
    quad.Radius = image.CornerRadius * scale;
    if (quad.Radius <= 0) quad.Softness = 0; // square edges are already crisp
    // Mipmaps only for pictures drawn at under half their size: making them costs a software
    // rasteriser dearly, and at about their size they change nothing.
    // A camera's render target has no mipmaps whatever its size.
    quad.Mipmapped = image.Sprite && !image.Sprite->RenderTarget &&
                     (static_cast<float>(image.Sprite->Width) > 2 * quad.Width ||
                      static_cast<float>(image.Sprite->Height) > 2 * quad.Height);
    quad.Texture = image.Sprite ? Textures.TextureFor(image.Sprite, quad.Mipmapped) : 0;
    if (image.Sprite && image.Sprite->UploadInSlices && !quad.Texture) return; // not all up yet
    ApplyFill(image, quad);
    // Rounded, solid panels and buttons get a soft drop shadow, so they stand off the screen.
    if (quad.Radius > 0 && quad.Tint.a > 0.9f && image.Type == engine::ImageType::Simple) {
        engine::gl::UiQuad shadow = quad;
        float reach = std::max(4.0f, 10 * scale);
        shadow.X -= reach * 0.5f;
        shadow.Width += reach;
        shadow.Y += reach * 0.3f;
        shadow.Height += reach;
        shadow.Radius = quad.Radius + reach * 0.5f;
        shadow.Softness = reach * 1.5f;
        shadow.Texture = 0;
        shadow.Tint = {0, 0, 0, 0.28f * quad.Tint.a};
        Quads.Draw(shadow);
    }
    Quads.Draw(quad);
}

void DesktopUiPainter::PaintText(const engine::Text& text, engine::gl::UiQuad quad, float scale,
                                 float canvasScale) {
    // A text that an animation shrinks (a dialog closing) keeps the picture of its full size,
    // drawn smaller: laid out again at each smaller size, its lines would break anew every frame
    // and its letters fall below a readable size.
    float shrink = canvasScale > 0 && scale < canvasScale * 0.999f ? scale / canvasScale : 1.0f;
    if (shrink <= 0.001f) return;
    quad.Width /= shrink;
    quad.Height /= shrink;
    int pixelSize = std::max(6, static_cast<int>(std::lround(text.FontSize * scale / shrink * LineToEm)));
    engine::sdl::TextAlign align = HorizontalOf(text.Alignment);
    engine::sdl::TextPicture picture = Text.Render(text.GetText(), pixelSize, text.Bold, 0, align);
    if (!picture.Picture) return;
    if (static_cast<float>(picture.Width) > quad.Width + 1 && quad.Width >= 1)
        picture = Text.Render(text.GetText(), pixelSize, text.Bold, static_cast<int>(quad.Width), align);
    if (!picture.Picture) return;
    float w = static_cast<float>(picture.Width), h = static_cast<float>(picture.Height);
    float x = align == engine::sdl::TextAlign::Left    ? 0
              : align == engine::sdl::TextAlign::Right ? quad.Width - w
                                                       : (quad.Width - w) / 2;
    float y = (quad.Height - h) * VerticalOf(text.Alignment);
    quad.X = std::round(quad.X + x * shrink);
    quad.Y = std::round(quad.Y + y * shrink);
    quad.Width = w * shrink;
    quad.Height = h * shrink;
    quad.Texture = Textures.TextureFor(picture.Picture, false);
    quad.Softness = 0;
    quad.TexelExact = shrink == 1.0f;
    Quads.Draw(quad);
}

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
    label.Texture = Textures.TextureFor(picture.Picture, false);
    label.Softness = 0;
    Quads.Draw(label);
}

} // namespace app
