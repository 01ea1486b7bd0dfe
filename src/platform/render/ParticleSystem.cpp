/*
 * Drives a pool of live particles through birth, motion and death in steps of at most 0.1 s. Each
 * frame Update passes game or real time to Simulate, which cuts it into calls of Step; Step moves
 * and removes particles, then emits new ones while the system plays. Bursts, steady emission and
 * manual Emit calls end in EmitUpTo, which holds the cap and calls Spawn. The graphics quality
 * scales burst, rate and cap by one share, so an effect keeps its proportions.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleSystem::Play() {
    // A set seed replays the same particles on every play; without one the world's generator
    // picks one once, so the game's own random numbers are not drawn every frame.
    if (Seed != 0) {
        Generator.Seed(Seed);
    } else if (!Seeded) {
        Generator.Seed(static_cast<std::uint32_t>(GetWorld().Rng.Range(1, 1 << 30)));
        Seeded = true;
    }
    Playing = true;
    Elapsed = 0;
    EmitDebt = 0;
    Waiting = Settings.StartDelay;
    // With a delay, Step counts it down and emits the burst once it has run out.
    if (Waiting > 0) return;
    const float share = QualityShare();
    EmitUpTo(static_cast<int>(std::lround(static_cast<float>(Settings.Burst) * share)), share);
    if (Settings.Prewarm) Simulate(Settings.LifetimeMax);
}

float ParticleSystem::CountShare(int quality) {
    // Low quality draws about a third of the particles, high half as many again as medium.
    static constexpr float Shares[] = {0.35f, 1.0f, 1.5f};
    return Shares[std::clamp(quality, 0, 2)];
}

float ParticleSystem::QualityShare() const {
    const auto* settings = GetWorld().FindService<RenderSettings>();
    // A world without RenderSettings counts as medium, a share of 1.
    return CountShare(settings ? settings->QualityLevel : 1);
}

void ParticleSystem::Stop() {
    Playing = false;
}

void ParticleSystem::Clear() {
    Live.clear();
}

void ParticleSystem::Emit(int count) {
    EmitUpTo(count, QualityShare());
}

void ParticleSystem::EmitUpTo(int count, float share) {
    // The cap shrinks with the share too: 500 at low quality gives 175. Particles over it are
    // dropped, not kept for later.
    const int most = static_cast<int>(std::lround(static_cast<float>(Settings.MaxParticles) * share));
    for (int i = 0; i < count && static_cast<int>(Live.size()) < most; ++i)
        Spawn();
}

void ParticleSystem::Simulate(float seconds) {
    const float share = QualityShare();
    while (seconds > 0) {
        // A long frame is split, 0.25 s into 0.1, 0.1 and about 0.05; zero seconds change nothing.
        float step = std::min(seconds, 0.1f);
        Step(step, share);
        seconds -= step;
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return Settings.WorldSpace ? particle.Position : GetTransform().TransformPoint(particle.Position);
}

Vector3 ParticleSystem::WorldVelocity(const Particle& particle) const {
    return Settings.WorldSpace ? particle.Velocity : GetTransform().Rotation() * particle.Velocity;
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    float t = particle.Lifetime > 0 ? Clamp01(particle.Age / particle.Lifetime) : 1.0f;
    const Color& a = Settings.StartColor;
    const Color& b = Settings.EndColor;
    return {particle.Tint.r * (a.r + (b.r - a.r) * t), particle.Tint.g * (a.g + (b.g - a.g) * t),
            particle.Tint.b * (a.b + (b.b - a.b) * t), particle.Tint.a * (a.a + (b.a - a.a) * t)};
}

void ParticleSystem::OnEnable() {
    RenderRegistry::Of(GetWorld()).Particles.Add(*this);
    if (Settings.PlayOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    RenderRegistry::Of(GetWorld()).Particles.Remove(*this);
    Playing = false;
    Clear();
}

void ParticleSystem::Update() {
    // A stopped system is still stepped until its last particle dies.
    if (IsAlive()) Simulate(Settings.RealTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleSystem::Step(float seconds, float share) {
    const ParticleSettings& s = Settings;
    Vector3 gravity = Gravity * s.GravityScale;
    // Gravity is a world vector; turned into the emitter's axes, it still pulls straight down when
    // the emitter is tilted.
    if (!s.WorldSpace) gravity = GetTransform().Rotation().Inverse() * gravity;
    float floor = s.WorldSpace ? GetTransform().Position().y - s.FloorDepth : -s.FloorDepth;
    // Held at 0 so strong drag stops a particle instead of reversing it: drag 15 over 0.1 s would
    // give -0.5.
    float keep = std::max(0.0f, 1.0f - s.Drag * seconds);
    for (size_t i = 0; i < Live.size();) {
        Particle& p = Live[i];
        p.Age += seconds;
        p.Velocity = (p.Velocity + gravity * seconds) * keep;
        Vector3 sway{std::sin(p.Age * 1.3f + p.Phase), 0, std::cos(p.Age * 1.1f + p.Phase)};
        p.Position += (p.Velocity + sway * s.Sway) * seconds;
        if (p.Age >= p.Lifetime || p.Position.y < floor) {
            // The last particle fills the gap, and i stays put because that one has not been moved
            // yet in this step.
            p = Live.back();
            Live.pop_back();
        } else {
            ++i;
        }
    }
    if (!Playing) return;
    if (Waiting > 0) {
        Waiting -= seconds;
        if (Waiting > 0) return;
        seconds = -Waiting; // what is left of the step after the delay
        EmitUpTo(static_cast<int>(std::lround(static_cast<float>(s.Burst) * share)), share);
    }
    Elapsed += seconds;
    // The fraction carries over between steps: 20 a second over 0.02 s adds 0.4, so the third step
    // reaches 1.2, emits one and keeps 0.2.
    EmitDebt += s.Rate * share * seconds;
    int due = static_cast<int>(EmitDebt);
    EmitDebt -= static_cast<float>(due);
    EmitUpTo(due, share);
    if (!s.Loop && Elapsed >= s.Duration) Playing = false;
}

void ParticleSystem::Spawn() {
    const ParticleSettings& s = Settings;
    Particle p;
    Vector3 local{s.BoxCentre.x + s.BoxSize.x * (Between(0, 1) - 0.5f),
                  s.BoxCentre.y + s.BoxSize.y * (Between(0, 1) - 0.5f),
                  s.BoxCentre.z + s.BoxSize.z * (Between(0, 1) - 0.5f)};
    Vector3 velocity{Between(s.VelocityMin.x, s.VelocityMax.x), Between(s.VelocityMin.y, s.VelocityMax.y),
                     Between(s.VelocityMin.z, s.VelocityMax.z)};
    p.Position = s.WorldSpace ? GetTransform().TransformPoint(local) : local;
    p.Velocity = s.WorldSpace ? GetTransform().Rotation() * velocity : velocity;
    // A lifetime above zero keeps the age ratio in ColorOf defined.
    p.Lifetime = std::max(Between(s.LifetimeMin, s.LifetimeMax), 0.001f);
    p.Size = Between(s.SizeMin, s.SizeMax);
    p.Phase = Between(0, 6.2831853f);
    if (!s.Palette.empty()) {
        // The index is capped at the last colour in case the product reaches the palette's size.
        size_t pick = std::min(static_cast<size_t>(Between(0, 1) * static_cast<float>(s.Palette.size())),
                               s.Palette.size() - 1);
        p.Tint = s.Palette[pick];
    }
    Live.push_back(p);
}

float ParticleSystem::Between(float a, float b) {
    // An empty or reversed range gives a without drawing from the generator.
    if (!(b > a)) return a;
    return Generator.Range(a, b);
}

} // namespace engine
