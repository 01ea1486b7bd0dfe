/*
 * Fills in ready-made particle effects, each returned by value so a caller can adjust its copy.
 * Fields a function does not set keep the defaults of the struct. The looping effects pair Rate
 * and lifetime with a MaxParticles that leaves headroom, while the one-shot effects use a Burst
 * equal to MaxParticles.
 */
#include "platform/render/ParticleSettings.h"

namespace engine {

ParticleSettings ParticleSettings::Snowfall() {
    ParticleSettings s;
    s.Rate = 220;
    // 220 a second living 7 seconds makes about 1540 alive, just under this cap; raising Rate or
    // the lifetime means raising it too.
    s.MaxParticles = 1600;
    s.Prewarm = true;
    s.BoxCentre = {0, 9, 0};
    s.BoxSize = {36, 2, 36};
    s.VelocityMin = {-0.4f, -1.9f, -0.4f};
    s.VelocityMax = {0.4f, -1.3f, 0.4f};
    s.Sway = 0.5f;
    s.LifetimeMin = s.LifetimeMax = 7;
    s.FloorDepth = 3;
    s.SizeMin = 0.07f;
    s.SizeMax = 0.13f;
    s.StartColor = {1, 1, 1, 0.95f};
    s.EndColor = {1, 1, 1, 0.6f};
    return s;
}

ParticleSettings ParticleSettings::Rain() {
    ParticleSettings s;
    s.Rate = 700;
    s.MaxParticles = 1100;
    s.Prewarm = true;
    s.BoxCentre = {0, 13, 0};
    s.BoxSize = {30, 2, 30};
    s.VelocityMin = {0.4f, -17, 0.2f};
    s.VelocityMax = {0.8f, -14, 0.5f};
    // Drops start at most 14 m up and die 3 m below the emitter; at 14 m/s or more those 17 m take
    // about 1.2 seconds, so they reach the floor before their life ends.
    s.LifetimeMin = s.LifetimeMax = 1.4f;
    s.FloorDepth = 3;
    s.SizeMin = s.SizeMax = 0.018f;
    s.StartColor = {0.75f, 0.8f, 0.9f, 0.55f};
    s.EndColor = {0.75f, 0.8f, 0.9f, 0.45f};
    // At 17 m/s this draws a streak of about 0.77 m.
    s.Stretch = 0.045f;
    return s;
}

ParticleSettings ParticleSettings::TyreSplash() {
    ParticleSettings s;
    s.Rate = 90;
    s.MaxParticles = 120;
    s.BoxSize = {0.4f, 0.05f, 0.4f};
    // Negative z throws the droplets backwards in the emitter's own axes.
    s.VelocityMin = {-1.2f, 2.0f, -2.5f};
    s.VelocityMax = {1.2f, 3.8f, -0.5f};
    s.GravityScale = 1;
    s.LifetimeMin = 0.5f;
    s.LifetimeMax = 0.8f;
    s.SizeMin = 0.06f;
    s.SizeMax = 0.14f;
    s.StartColor = {0.8f, 0.9f, 1.0f, 0.85f};
    s.EndColor = {0.8f, 0.9f, 1.0f, 0};
    s.Stretch = 0.02f;
    return s;
}

ParticleSettings ParticleSettings::LandslideDust() {
    ParticleSettings s;
    s.Rate = 0;
    s.Burst = 60;
    s.StartDelay = 1.1f; // the time stones take to fall six metres: the dust rises as they land
    s.Loop = false;
    // Without looping, a zero duration ends emission in the same step as the delayed burst; the
    // dust then lives out its time.
    s.Duration = 0;
    s.MaxParticles = 60;
    s.BoxSize = {6, 1, 6};
    s.VelocityMin = {-1.5f, 0.3f, -1.5f};
    s.VelocityMax = {1.5f, 1.5f, 1.5f};
    s.Drag = 0.6f;
    s.LifetimeMin = 2;
    s.LifetimeMax = 3.5f;
    s.SizeMin = 0.8f;
    s.SizeMax = 1.8f;
    s.StartColor = {0.62f, 0.55f, 0.45f, 0.5f};
    s.EndColor = {0.62f, 0.55f, 0.45f, 0};
    return s;
}

ParticleSettings ParticleSettings::Celebration() {
    ParticleSettings s;
    s.Rate = 0;
    s.Burst = 160;
    s.RealTime = true;
    s.Loop = false;
    s.Duration = 0;
    s.MaxParticles = 160;
    s.BoxSize = {0.5f, 0.2f, 0.5f};
    s.VelocityMin = {-4, 7, -4};
    s.VelocityMax = {4, 11, 4};
    s.GravityScale = 0.6f;
    s.Drag = 0.9f;
    s.Sway = 0.8f;
    s.LifetimeMin = 2.2f;
    s.LifetimeMax = 3.2f;
    s.SizeMin = 0.12f;
    s.SizeMax = 0.22f;
    // White at both ends leaves the palette colours unchanged, and only the alpha fades.
    s.StartColor = {1, 1, 1, 1};
    s.EndColor = {1, 1, 1, 0};
    s.Palette = {{1.0f, 0.27f, 0.3f, 1},
                 {1.0f, 0.8f, 0.15f, 1},
                 {0.25f, 0.8f, 0.35f, 1},
                 {0.25f, 0.55f, 1.0f, 1},
                 {0.85f, 0.4f, 0.95f, 1}};
    return s;
}

} // namespace engine
