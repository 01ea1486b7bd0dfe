/*
 * Once a frame the registered sources push their settings to the backend, and then the backend
 * gets its own update. Sources are held as plain pointers, so each must be unregistered before it
 * is destroyed.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : Output(std::move(backend)) {
    ENGINE_ASSERT(Output != nullptr,
                  "AudioSystem needs a backend; use NullAudioBackend when there is no device");
    // Gives the output the starting level, so it does not depend on the backend's own default.
    Output->SetMasterVolume(Master);
}

AudioSystem& AudioSystem::Install(World& world, std::unique_ptr<AudioBackend> backend) {
    AudioSystem& system = world.AddSystem(std::make_unique<AudioSystem>(std::move(backend)));
    // The service handle does not own: the world's list of systems does.
    world.Provide<AudioSystem>(std::shared_ptr<AudioSystem>(std::shared_ptr<void>(), &system));
    return system;
}

void AudioSystem::SetMasterVolume(float volume) {
    Master = std::clamp(volume, 0.0f, 1.0f);
    Output->SetMasterVolume(Master);
}

void AudioSystem::LateFrame() {
    for (AudioSource* source : Sources)
        source->Refresh(*Output);
    Output->Update();
}

void AudioSystem::Register(AudioSource& source) {
    // Registering twice keeps one entry, so a source is refreshed once a frame.
    if (std::find(Sources.begin(), Sources.end(), &source) == Sources.end()) Sources.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    std::erase(Sources, &source);
}

} // namespace engine
