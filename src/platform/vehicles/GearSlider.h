#pragma once
// The three-position gear lever of the driving screen: its value runs from 0 to 1, and the
// position is the value times 2 rounded up: 0 drive, 1 neutral, 2 reverse. A change of
// position calls the listeners once; a movement within a position calls nothing.

#include <functional>
#include <vector>

namespace engine {

enum class GearPosition { Drive = 0, Neutral = 1, Reverse = 2 };

class GearSlider {
public:
    using Listener = std::function<void(GearPosition)>;

    void SetValue(float value);
    float Value() const { return SliderValue; }
    GearPosition Position() const { return Current; }
    static GearPosition PositionOf(float value);

    // Added listeners run in the order added; the driving layer adds the one that shifts.
    void AddListener(Listener listener) { Listeners.push_back(std::move(listener)); }
    void ClearListeners() { Listeners.clear(); }
    // Told of every value set, moved or not (a drive recorder listens); ClearListeners keeps it.
    std::function<void(float)> OnSet;

private:
    float SliderValue = 0;
    GearPosition Current = GearPosition::Drive;
    std::vector<Listener> Listeners;
};

} // namespace engine
