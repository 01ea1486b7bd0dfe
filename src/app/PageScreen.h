#pragma once
// The browser page's screen around the game: fits the canvas to the page's viewport at the
// drawing resolution that ResolutionScale picks, hands the safe-area insets the page reads from
// its CSS to the UI, and tells whether the page covers the game (asking to turn a phone held
// upright). Browser only; the page's side is src/app/browser/screen.js.

#include "app/ResolutionScale.h"

namespace engine {
class UiSystem;
}

namespace app {

class PageScreen {
public:
    // Reads the page's state; cheap, once a frame, paused or not.
    void Read();
    // Sizes the canvas and hands the insets to the UI; once a frame that the game runs, before
    // drawing, with that frame's interval in real seconds.
    void Fit(float frameSeconds, engine::UiSystem* ui);
    // The page shows its ask to turn the phone over the game.
    bool Covered() const { return IsCovered; }
    float Scale() const { return Resolution.Scale(); }

private:
    ResolutionScale Resolution;
    double CssWidth = 0, CssHeight = 0;
    double InsetLeft = 0, InsetRight = 0, InsetBottom = 0, InsetTop = 0; // CSS pixels
    bool IsCovered = false;
    float ReportedScale = 0;
};

} // namespace app
