#pragma once
// One graphic to draw, as the UiSystem lists them for a renderer: back to front.

#include "platform/engine/Math.h"
#include "platform/ui/Rect.h"

namespace engine {

class Graphic;
class Image;
class Text;

struct UiDrawItem {
    const Graphic* Source = nullptr;
    const Image* AsImage = nullptr; // exactly one of these two is set
    const Text* AsText = nullptr;
    Rect ScreenRect;          // screen pixels from the lower-left corner
    Color DrawColor;          // colour times tint
    Vector2 PixelScale{1, 1}; // screen pixels per canvas unit of the graphic, after every scale:
                              // multiply font sizes and corner radii by it
    float CanvasScale = 1;    // screen pixels per canvas unit of the canvas alone: PixelScale
                              // below it means an animation is shrinking the graphic
    int CanvasSortOrder = 0;
};

} // namespace engine
