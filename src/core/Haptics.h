#pragma once
// Short buzzes of the device at the moments a player should feel: the truck plunging into
// water, the trailer coupling, the level completed. They follow the sound switch: a player who
// turned the sound off gets no buzz either.

namespace game {

class Haptics {
public:
    static constexpr int WaterMilliseconds = 300;
    static constexpr int CouplingMilliseconds = 60;
    static constexpr int CompleteMilliseconds = 150;

    // Buzzes for that long when the sound is on and the system can.
    static void Pulse(int milliseconds);
};

} // namespace game
