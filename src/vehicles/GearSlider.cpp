/*
 * Clamps and stores the lever's value, reports it through OnSet, then tells the listeners only if
 * the position changed.
 */
#include "vehicles/GearSlider.h"

#include <algorithm>
#include <cmath>

namespace game {

GearPosition GearSlider::PositionOf(float value) {
    // Only 0 itself is drive: 0.3 gives 0.6, rounded up to neutral, and 0.5 is the last neutral
    // value.
    int position = static_cast<int>(std::ceil(std::clamp(value, 0.0f, 1.0f) * 2.0f));
    return static_cast<GearPosition>(std::clamp(position, 0, 2));
}

void GearSlider::SetValue(float value) {
    SliderValue = std::clamp(value, 0.0f, 1.0f);
    if (OnSet) OnSet(SliderValue);
    GearPosition position = PositionOf(SliderValue);
    if (position == Current) return;
    // Stored before the calls, so a listener that asks for Position sees the new one.
    Current = position;
    auto listeners = Listeners; // a listener may add or remove listeners
    for (auto& listener : listeners)
        listener.Call(position);
}

int GearSlider::AddListener(Listener listener) {
    Listeners.push_back({NextId, std::move(listener)});
    return NextId++;
}

void GearSlider::RemoveListener(int id) {
    std::erase_if(Listeners, [id](const Entry& entry) { return entry.Id == id; });
}

} // namespace game
