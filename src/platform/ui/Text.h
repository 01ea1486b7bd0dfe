#pragma once
// A text label. The model only holds the string and its look; measuring and drawing glyphs is
// the renderer's business. Labels let the pointer through by default (RaycastTarget false), so
// a label never swallows a tap meant for the button under it.

#include "platform/ui/Graphic.h"

#include <string>

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    Text() { RaycastTarget = false; }
    explicit Text(std::string text) : Text() { Content = std::move(text); }

    float FontSize = 40; // canvas units, the height of a line
    TextAlignment Alignment = TextAlignment::MiddleCenter;
    bool Bold = false;

    const std::string& GetText() const { return Content; }
    void SetText(std::string text) { Content = std::move(text); }

private:
    std::string Content;
};

} // namespace engine
