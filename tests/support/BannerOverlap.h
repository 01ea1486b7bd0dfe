#pragma once
// Finds what a player cannot use because a banner covers it: every active button and every
// text with something to read, on the screens drawn under the banners, whose rectangle meets
// the rectangle of a banner on screen.

#include "GameHarness.h"

#include "platform/ads/AdOverlay.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct ShownBanner {
    std::string Name;
    engine::Rect ScreenRect;
};

// The banners on screen now, in screen pixels.
inline std::vector<ShownBanner> BannersOnScreen(GameHarness& game) {
    std::vector<ShownBanner> shown;
    engine::GameObject* root = game.FindAny("AdBanners");
    if (!root) return shown;
    for (const engine::Transform* strip : root->GetTransform().GetChildren())
        if (strip->GetGameObject().ActiveInHierarchy())
            shown.push_back({strip->GetGameObject().Name, engine::UiLayout::ScreenRectOf(*strip)});
    return shown;
}

// Whether two rectangles share more than a pixel's sliver.
inline bool Meet(const engine::Rect& a, const engine::Rect& b) {
    float width = std::min(a.Max().x, b.Max().x) - std::max(a.X, b.X);
    float height = std::min(a.Max().y, b.Max().y) - std::max(a.Y, b.Y);
    return width > 1 && height > 1;
}

inline bool IsUsable(const engine::GameObject& object) {
    if (const auto* button = object.GetComponent<engine::Button>())
        if (button->IsActiveAndEnabled()) return true;
    if (const auto* text = object.GetComponent<engine::Text>())
        if (text->IsActiveAndEnabled() && !text->GetText().empty() && text->DrawColor().a > 0.05f)
            return true;
    return false;
}

inline bool IsWithin(const engine::Transform* element, const engine::Transform& ancestor) {
    for (; element; element = element->Parent())
        if (element == &ancestor) return true;
    return false;
}

inline bool Covers(const engine::Rect& outer, const engine::Rect& inner) {
    return outer.X <= inner.X + 1 && outer.Y <= inner.Y + 1 && outer.Max().x >= inner.Max().x - 1 &&
           outer.Max().y >= inner.Max().y - 1;
}

// Whether a panel drawn after the element, below the banners, hides all of it under the banner
// (a modal backdrop): the player could not use it there with or without the banner.
inline bool IsBehindAPanel(const engine::Transform& element, const engine::Rect& underBanner,
                           const std::vector<engine::UiDrawItem>& drawn) {
    bool after = false;
    for (const engine::UiDrawItem& item : drawn) {
        const engine::Transform& source = item.Source->GetTransform();
        if (!after) {
            after = &source == &element;
            continue;
        }
        if (item.CanvasSortOrder >= engine::AdOverlay::BannerSortOrder || !item.Source->RaycastTarget)
            continue;
        if (IsWithin(&source, element) || item.DrawColor.a < 0.5f) continue;
        if (Covers(item.ScreenRect, underBanner)) return true;
    }
    return false;
}

inline engine::Rect Overlap(const engine::Rect& a, const engine::Rect& b) {
    return engine::Rect::FromCorners({std::max(a.X, b.X), std::max(a.Y, b.Y)},
                                     {std::min(a.Max().x, b.Max().x), std::min(a.Max().y, b.Max().y)});
}

inline void CollectCovered(const engine::Transform& element, const std::vector<ShownBanner>& banners,
                           const std::vector<engine::UiDrawItem>& drawn, std::vector<std::string>& covered) {
    const engine::GameObject& object = element.GetGameObject();
    if (!object.ActiveSelf()) return;
    if (IsUsable(object)) {
        engine::Rect rect = engine::UiLayout::ScreenRectOf(element);
        for (const ShownBanner& banner : banners)
            if (Meet(rect, banner.ScreenRect) &&
                !IsBehindAPanel(element, Overlap(rect, banner.ScreenRect), drawn)) {
                std::ostringstream line;
                line << object.Name << " [" << rect.X << ", " << rect.Y << ", " << rect.Width << " x "
                     << rect.Height << "] under " << banner.Name << " [" << banner.ScreenRect.X << ", "
                     << banner.ScreenRect.Y << ", " << banner.ScreenRect.Width << " x "
                     << banner.ScreenRect.Height << "]";
                covered.push_back(line.str());
            }
    }
    for (const engine::Transform* child : element.GetChildren())
        CollectCovered(*child, banners, drawn, covered);
}

// Every usable element under a banner on screen, as "name [rect] under banner [rect]".
// Canvases drawn above the banners (interstitials, notices, full-screen ads) are left out, and
// so is what a panel's backdrop already hides where the banner lies.
inline std::vector<std::string> ElementsUnderBanners(GameHarness& game) {
    std::vector<std::string> covered;
    std::vector<ShownBanner> banners = BannersOnScreen(game);
    if (banners.empty()) return covered;
    std::vector<engine::UiDrawItem> drawn = game.Ui().DrawList();
    for (const engine::Canvas* canvas : game.Ui().ActiveCanvases())
        if (canvas->SortOrder < engine::AdOverlay::BannerSortOrder)
            CollectCovered(canvas->GetTransform(), banners, drawn, covered);
    return covered;
}

inline void CollectOutside(const engine::Transform& element, const engine::Rect& safe,
                           const engine::Rect& screen, std::vector<std::string>& outside) {
    const engine::GameObject& object = element.GetGameObject();
    if (!object.ActiveSelf()) return;
    engine::Rect rect = engine::UiLayout::ScreenRectOf(element);
    // Off the screen altogether (waiting to slide in) is not shown at all.
    if (IsUsable(object) && !rect.IsEmpty() && Meet(rect, screen) && !Covers(safe, rect)) {
        std::ostringstream line;
        line << object.Name << " [" << rect.X << ", " << rect.Y << ", " << rect.Width << " x " << rect.Height
             << "] outside the safe area [" << safe.X << ", " << safe.Y << ", " << safe.Width << " x "
             << safe.Height << "]";
        outside.push_back(line.str());
    }
    for (const engine::Transform* child : element.GetChildren())
        CollectOutside(*child, safe, screen, outside);
}

// Every usable element on screen, banners included, that reaches under the screen's notch,
// rounded corners or home bar (outside the UI system's safe insets), as "name [rect] outside ...".
inline std::vector<std::string> ElementsOutsideSafeArea(GameHarness& game) {
    std::vector<std::string> outside;
    engine::Vector2 size = game.Ui().ScreenSize();
    engine::Rect safe = game.Ui().SafeInsets().Inside(size.x, size.y);
    for (const engine::Canvas* canvas : game.Ui().ActiveCanvases())
        CollectOutside(canvas->GetTransform(), safe, {0, 0, size.x, size.y}, outside);
    for (const ShownBanner& banner : BannersOnScreen(game))
        if (!Covers(safe, banner.ScreenRect)) outside.push_back(banner.Name + " outside the safe area");
    return outside;
}

} // namespace testsupport
