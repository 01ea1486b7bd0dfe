#pragma once
// A world with the UI system, and helpers that build canvases, boxes and buttons placed by
// their lower-left corner in their parent, in canvas units.

#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace testsupport {

struct UiFixture : ::testing::Test {
    engine::World world;
    engine::UiSystem& ui = engine::UiSystem::Install(world);
    std::map<std::string, int> clicks; // by button name

    engine::Canvas& MakeCanvas(const std::string& name, int sortOrder = 0) {
        auto& canvas = world.CreateGameObject(name).AddComponent<engine::Canvas>();
        canvas.SortOrder = sortOrder;
        return canvas;
    }

    engine::GameObject& Box(const std::string& name, engine::Component& parent, engine::Rect place) {
        engine::GameObject& object = world.CreateGameObject(name, &parent.GetTransform());
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.AnchorMin = rect.AnchorMax = rect.Pivot = {0, 0};
        rect.SizeDelta = place.Size();
        rect.SetAnchoredPosition(place.Min());
        return object;
    }

    engine::Image& ImageBox(const std::string& name, engine::Component& parent, engine::Rect place) {
        return Box(name, parent, place).AddComponent<engine::Image>();
    }

    engine::Button& ButtonBox(const std::string& name, engine::Component& parent, engine::Rect place) {
        auto& button = ImageBox(name, parent, place).GetGameObject().AddComponent<engine::Button>();
        button.OnClick.AddListener([this, name] { ++clicks[name]; });
        return button;
    }

    // The centre of an element on screen.
    static engine::Vector2 CentreOf(const engine::Component& element) {
        return element.GetGameObject().GetComponent<engine::RectTransform>()->GetWorldRect().Center();
    }
};

} // namespace testsupport
