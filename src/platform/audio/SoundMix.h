#pragma once
// The game's mix, in one place. Every sound is made at its level below (decibels of full
// scale, as SoundLevel measures: the RMS of its loudest fifth of a second) and its source plays
// at the volume below; the master volume (the sound setting) comes on top. The relations that
// matter: the horn well over the revving engine, the beep over the idling one, the rain a bed
// under the engine, the music under every effect (the menu's clicks too).

namespace engine {

struct SoundMix {
    // --- Clip levels, dB of full scale at source volume 1 ------------------------------------
    static constexpr double ButtonClickLevel = -18;
    static constexpr double CouplingClunkLevel = -18;
    // The chime as the truck lines up to couple: over the idling engine, under the clunk after it.
    static constexpr double ReadyChimeLevel = -21;
    static constexpr double SuccessLevel = -18;
    static constexpr double FailureLevel = -18;
    static constexpr double ReversingBeepLevel = -19;
    static constexpr double HornLevel = -13;
    // The engine at full throttle; the truck plays it from 0.35 of this at idle (-9 dB).
    static constexpr double EngineLevel = -20;
    static constexpr double MusicLevel = -17;
    static constexpr double GateMotorLevel = -22;
    static constexpr double TyreSplashLevel = -23;
    static constexpr double WaterPlungeLevel = -16;
    static constexpr double RainLevel = -33;
    static constexpr double ThunderLevel = -18;
    static constexpr double LandslideLevel = -18;

    // --- Source volumes, 0..1 ---------------------------------------------------------------
    static constexpr float MusicInMenu = 0.6f;  // the menu's background loop
    static constexpr float MusicInLevel = 0.1f; // quiet behind a level's sounds
    static constexpr float Effects = 1.0f;      // every other source: the clip levels set the mix
};

} // namespace engine
