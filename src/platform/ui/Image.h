#pragma once
// A coloured rectangle, optionally textured by a sprite, with rounded corners and, for the
// Filled type, only a part drawn: FillAmount (0..1) of it, cut horizontally, vertically or as
// a full-turn sweep from a chosen origin.

#include "platform/picture/Texture.h"
#include "platform/ui/Graphic.h"

#include <memory>

namespace engine {

enum class ImageType { Simple, Filled };

enum class ImageFillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::shared_ptr<Texture> Sprite; // shared with whoever made it; nullptr draws plain colour
    ImageType Type = ImageType::Simple;
    ImageFillMethod FillMethod = ImageFillMethod::Horizontal;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int FillOrigin = 0;
    bool FillClockwise = true; // Radial360 only
    float CornerRadius = 0;    // canvas units; a look setting for the renderer

    float FillAmount() const { return Fill; }
    // Kept within 0..1; NaN counts as 0.
    void SetFillAmount(float amount);

private:
    float Fill = 1;
};

} // namespace engine
