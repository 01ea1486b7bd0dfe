#pragma once
// Small helpers for laying out UI objects in scene builders: a canvas, a rectangle anchored in
// its parent, an image, a label and a button with its label.

#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace scenes::ui {

// Where an element sits in its parent: anchors and pivot as fractions, offset and size in
// canvas units.
struct Place {
    engine::Vector2 Anchor{0.5f, 0.5f};
    engine::Vector2 Offset{0, 0};
    engine::Vector2 Size{100, 100};
    bool Stretch = false; // fill the parent instead
};

inline engine::GameObject& Canvas(engine::World& world, const std::string& name, int sortOrder = 0) {
    engine::GameObject& object = world.CreateGameObject(name);
    object.AddComponent<engine::RectTransform>();
    object.AddComponent<engine::Canvas>().SortOrder = sortOrder;
    return object;
}

inline engine::GameObject& Rect(engine::World& world, const std::string& name, engine::GameObject& parent,
                                const Place& place) {
    engine::GameObject& object = world.CreateGameObject(name, &parent.GetTransform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    if (place.Stretch) {
        rect.Stretch();
        return object;
    }
    rect.AnchorMin = rect.AnchorMax = rect.Pivot = place.Anchor;
    rect.SizeDelta = place.Size;
    rect.SetAnchoredPosition(place.Offset);
    return object;
}

inline engine::Image& Image(engine::World& world, const std::string& name, engine::GameObject& parent,
                            const Place& place, engine::Color color, float cornerRadius = 0) {
    auto& image = Rect(world, name, parent, place).AddComponent<engine::Image>();
    image.Color = color;
    image.CornerRadius = cornerRadius;
    return image;
}

inline engine::Text& Label(engine::World& world, const std::string& name, engine::GameObject& parent,
                           const Place& place, const std::string& text, float fontSize,
                           engine::Color color = {1, 1, 1, 1}) {
    auto& label = Rect(world, name, parent, place).AddComponent<engine::Text>(text);
    label.FontSize = fontSize;
    label.Color = color;
    return label;
}

inline engine::Button& Button(engine::World& world, const std::string& name, engine::GameObject& parent,
                              const Place& place, const std::string& text, engine::Color color) {
    engine::Image& face = Image(world, name, parent, place, color, 24);
    engine::GameObject& object = face.GetGameObject();
    Label(world, name + "Label", object, Place{.Stretch = true}, text, place.Size.y * 0.45f).Bold = true;
    return object.AddComponent<engine::Button>();
}

} // namespace scenes::ui
