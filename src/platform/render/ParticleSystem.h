#pragma once
// Emits and moves small particles (flakes, drops, dust, confetti) on game time, so they stop
// with the game at time scale 0 (unless their settings ask for real time). The model runs the
// same headless and in a window; the renderer draws the particles of every enabled system
// together, in one batch per view. Deactivating the object clears its particles; activating it
// plays again when PlayOnEnable. The graphics quality scales how many particles are emitted.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/render/ParticleSettings.h"

#include <cstdint>
#include <vector>

namespace engine {

struct Particle {
    Vector3 Position; // world space, or the emitter's local space when not WorldSpace
    Vector3 Velocity; // m/s, in the same space
    float Age = 0;    // seconds
    float Lifetime = 1;
    float Size = 0.1f; // metres
    float Phase = 0;   // radians, of its sway
    Color Tint;        // its palette colour, or white
};

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings settings) : Settings(std::move(settings)) {}

    ParticleSettings Settings; // live: a change applies from the next frame
    std::uint32_t Seed = 0;    // of its own generator, applied at each Play; 0: one from the world's
    // The pull that Settings.GravityScale scales, m/s^2 in the world: the Earth's, as the physics
    // world's is; a game that changes one sets both.
    Vector3 Gravity{0, -9.81f, 0};

    // Starts emitting from the beginning: the burst at once, then Rate per second.
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    void Clear();
    // Emits this many particles now, playing or not (up to MaxParticles at this quality).
    void Emit(int count);
    // Moves the system on by this many seconds, in steps of at most a tenth of a second.
    void Simulate(float seconds);

    bool IsPlaying() const { return Playing; }
    // Playing, or particles still alive.
    bool IsAlive() const { return Playing || !Live.empty(); }
    int ParticleCount() const { return static_cast<int>(Live.size()); }
    const std::vector<Particle>& Particles() const { return Live; }
    // A particle's place in the world, whatever space it moves in.
    Vector3 WorldPosition(const Particle& particle) const;
    // A particle's velocity in the world, m/s.
    Vector3 WorldVelocity(const Particle& particle) const;
    // A particle's colour now: its tint times the colour between start and end by its age.
    Color ColorOf(const Particle& particle) const;
    // Share of the designed counts (rate, burst, most alive) emitted at a graphics quality
    // (0 low, 1 medium, 2 high; others clamped).
    static float CountShare(int quality);

protected:
    // Join and leave the world's RenderRegistry; a subclass that overrides them calls these.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Step(float seconds, float share);
    void Spawn();
    void EmitUpTo(int count, float share);
    float QualityShare() const;
    float Between(float a, float b);

    std::vector<Particle> Live;
    Random Generator;
    bool Seeded = false;
    bool Playing = false;
    float Elapsed = 0;  // seconds since Play
    float EmitDebt = 0; // particles owed to Rate
    float Waiting = 0;  // seconds of the start delay left; the burst comes after it
};

} // namespace engine
