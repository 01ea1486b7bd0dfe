#pragma once
// What a particle system emits and how its particles move and look: plain data with the
// defaults in one place, and the effects the game uses (weather around the truck, tyre splash,
// landslide dust, a celebration burst) as ready-made settings.

#include "platform/engine/Math.h"

#include <vector>

namespace engine {

struct ParticleSettings {
    // --- Emission ------------------------------------------------------------------------
    float Rate = 20;        // particles per second of game time while playing
    int Burst = 0;          // particles emitted at once when it starts playing
    int MaxParticles = 500; // emission waits while this many are alive
    bool Loop = true;       // false: emits for Duration, then stops by itself
    float Duration = 1;     // seconds of emission of a system that does not loop
    bool PlayOnEnable = true;
    bool Prewarm = false;  // starts as if it had already run for one longest lifetime
    float StartDelay = 0;  // seconds after Play before the burst and the emission begin
    bool RealTime = false; // moves on real time: an effect shown while the game is frozen
    // --- Where particles are born, in the emitter's local space -----------------------------
    Vector3 BoxCentre;
    Vector3 BoxSize; // metres; zero: from one point
    // --- How they move ------------------------------------------------------------------
    Vector3 VelocityMin, VelocityMax;       // m/s, each axis drawn between the two, emitter's axes
    float GravityScale = 0;                 // share of the system's Gravity
    float Drag = 0;                         // fraction of velocity lost per second
    float Sway = 0;                         // m/s of sideways drift, each particle on its own phase
    float LifetimeMin = 1, LifetimeMax = 1; // seconds
    // Particles below this height under the emitter's origin die (rain on the road).
    float FloorDepth = 1e9f;
    // true: particles stay where they were born as the emitter moves; false: they move with it.
    bool WorldSpace = true;
    // --- How they look ------------------------------------------------------------------
    float SizeMin = 0.1f, SizeMax = 0.1f; // metres across
    Color StartColor{1, 1, 1, 1};
    Color EndColor{1, 1, 1, 0}; // reached at the end of the particle's life
    std::vector<Color> Palette; // when set, each particle takes one of these colours
    float Stretch = 0;          // seconds of motion a particle is drawn along (0: round; rain: streaks)

    // Flakes drifting down in a box around the emitter (put it on the truck).
    static ParticleSettings Snowfall();
    // Streaks of rain falling around the emitter.
    static ParticleSettings Rain();
    // Droplets thrown up and back from a tyre in water.
    static ParticleSettings TyreSplash();
    // A puff of dust and grit where a landslide lets go.
    static ParticleSettings LandslideDust();
    // A burst of confetti, once, on real time: it plays over a game frozen by its completion.
    static ParticleSettings Celebration();
};

} // namespace engine
