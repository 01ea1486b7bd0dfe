#pragma once
// The three-position gear lever of the driving screen: its value runs from 0 to 1, and the
// position is the value times 2 rounded up: 0 drive, 1 neutral, 2 reverse. A change of
// position calls the listeners once; a movement within a position calls nothing.

#include <functional>
#include <vector>

namespace game {

enum class GearPosition { Drive = 0, Neutral = 1, Reverse = 2 };

class GearSlider {
public:
    using Listener = std::function<void(GearPosition)>;

    void SetValue(float value);
    float Value() const { return SliderValue; }
    GearPosition Position() const { return Current; }
    static GearPosition PositionOf(float value);

    // Added listeners run in the order added; the driving layer adds the one that shifts. The
    // lever outlives scenes: a listener that belongs to a scene's object is removed by its
    // owner with the id returned here when it goes.
    int AddListener(Listener listener);
    // Removes the listener of that id; an unknown or already removed id changes nothing.
    void RemoveListener(int id);
    void ClearListeners() { Listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(Listeners.size()); }
    // Told of every value set, moved or not (a drive recorder listens); ClearListeners keeps it.
    std::function<void(float)> OnSet;

private:
    struct Entry {
        int Id;
        Listener Call;
    };
    float SliderValue = 0;
    GearPosition Current = GearPosition::Drive;
    std::vector<Entry> Listeners;
    int NextId = 1;
};

} // namespace game
