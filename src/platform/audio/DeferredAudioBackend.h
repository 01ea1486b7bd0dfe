#pragma once
// A sound output whose device is opened on a thread of its own, so that opening it (a tenth of a
// second and more when the system looks for a sound card it does not have) stays off the path to
// the first frame. Until the device is there, voices play silently on a stand-in that keeps
// their time; once it is, the looping voices that still play move over to it where they are
// asked for (music, an engine's hum), the short ones end on the stand-in, and every later voice
// plays on the device. Without a device the stand-in stays. Main thread only, as every backend.

#include "platform/audio/AudioBackend.h"

#include <functional>
#include <future>
#include <map>
#include <memory>

namespace engine {

class DeferredAudioBackend : public AudioBackend {
public:
    using Opener = std::function<std::unique_ptr<AudioBackend>()>;
    // Starts `open` on a thread at once; `standIn` plays until it returns a device.
    DeferredAudioBackend(Opener open, std::unique_ptr<AudioBackend> standIn);
    ~DeferredAudioBackend() override; // waits for the opening to end (it always does)

    VoiceId StartVoice(const AudioClipPtr& clip, float volume, float pitch, bool loop) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetVoicePitch(VoiceId voice, float pitch) override;
    void SetVoicePaused(VoiceId voice, bool paused) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    void SetMasterVolume(float volume) override;
    void Suspend(bool suspended) override;
    // Takes the device over once it is open.
    void Update() override;

    // True once the opening has ended, with a device or without.
    bool Settled() const { return !Opening.valid(); }
    bool HasDevice() const { return Device != nullptr; }

private:
    struct Voice {
        AudioBackend* Output = nullptr;
        VoiceId Id = 0; // the voice's id in Output
        AudioClipPtr Clip;
        float Volume = 1, Pitch = 1;
        bool Loop = false, Paused = false;
    };
    AudioBackend& Current() { return Device ? *Device : *StandIn; }
    void TakeOver();
    Voice* Find(VoiceId id);

    std::unique_ptr<AudioBackend> StandIn, Device;
    std::future<std::unique_ptr<AudioBackend>> Opening;
    std::map<VoiceId, Voice> Voices;
    VoiceId NextId = 1;
    float Master = 1;
    bool Suspended = false;
};

} // namespace engine
