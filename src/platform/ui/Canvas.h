#pragma once
// The root of a UI tree, drawn over the 3D view. Its children are laid out on a canvas of
// ReferenceResolution units scaled to the screen: the scale blends matching the screen's width
// (MatchWidthOrHeight 0) and its height (1) on a log scale, so a 1280x720 screen shows the
// 1920x1080 canvas at 2/3 size. Canvases draw in order of SortOrder (higher on top). A canvas
// joins the world's UiSystem when enabled, so the system is installed before any canvas.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/ScreenInsets.h"

namespace engine {

class Canvas : public Component {
public:
    Canvas();

    Vector2 ReferenceResolution{1920, 1080};
    float MatchWidthOrHeight = 0.5f;
    int SortOrder = 0;

    // The screen in pixels; the UiSystem sets it on every canvas it knows. At least 1x1.
    void SetScreenSize(int width, int height);
    Vector2 ScreenSize() const { return Screen; }
    // The screen's edges under a notch or rounded corners, in pixels; the UiSystem sets them.
    void SetSafeInsets(ScreenInsets insets) { Insets = insets; }
    ScreenInsets SafeInsets() const { return Insets; }
    // The part of the canvas clear of those edges, in canvas units from its lower-left corner.
    Rect SafeArea() const;
    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas in canvas units: the screen size divided by the scale factor.
    Vector2 CanvasSize() const;
    // True unless the canvas sits inside another canvas (whose tree then draws it).
    bool IsRootCanvas() const;
    // Creation order, which breaks ties of SortOrder.
    long long Serial() const { return CreationSerial; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 Screen{1920, 1080};
    ScreenInsets Insets;
    long long CreationSerial;
};

} // namespace engine
