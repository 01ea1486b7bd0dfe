#pragma once
// The world's sound: owns the sound output (backend) and the master volume, and keeps the
// playing sounds of every active AudioSource in step with its settings. Game code reaches it
// as the world's AudioSystem service.

#include "platform/audio/AudioBackend.h"
#include "platform/engine/World.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource;

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);

    // Adds an audio system to the world, stepped with the frame and provided as its service.
    // The world owns it.
    static AudioSystem& Install(World& world, std::unique_ptr<AudioBackend> backend);

    // 0..1 (clamped), for every sound at once: 0 silences the whole game.
    void SetMasterVolume(float volume);
    float GetMasterVolume() const { return Master; }

    AudioBackend& Backend() { return *Output; }

    void LateFrame() override;

private:
    friend class AudioSource;
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

    std::unique_ptr<AudioBackend> Output;
    std::vector<AudioSource*> Sources; // the enabled sources on active objects
    float Master = 1.0f;
};

} // namespace engine
