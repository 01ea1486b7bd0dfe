#pragma once
// A sound output with no device: voices advance on a given clock of real seconds and end when
// their clip does, and everything played is recorded, so tests can check what was heard.

#include "platform/audio/AudioBackend.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    // One voice as it was started.
    struct PlayedVoice {
        VoiceId Id;
        std::string Clip;
        float Volume;
        float Pitch;
        bool Loop;
        double StartedAt; // real seconds on the backend's clock
    };

    // The clock reads real seconds since any fixed start (the world's real time).
    explicit NullAudioBackend(std::function<double()> clock);

    VoiceId StartVoice(const AudioClipPtr& clip, float volume, float pitch, bool loop) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetVoicePitch(VoiceId voice, float pitch) override;
    void SetVoicePaused(VoiceId voice, bool paused) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    void SetMasterVolume(float volume) override;

    float MasterVolume() const { return Master; }
    // Every voice ever started, in order.
    const std::vector<PlayedVoice>& Played() const { return History; }
    // Clip names of the voices sounding now, in start order.
    std::vector<std::string> PlayingClips() const;
    // Voice volume times master volume; 0 for a voice that has ended or is paused.
    float HeardVolume(VoiceId voice) const;
    // How loud the voice is heard: its clip's level (SoundLevel::Loudest) times its heard
    // volume, 0..1 of full scale; 0 for a voice that has ended or is paused.
    float HeardLevel(VoiceId voice) const;
    // Seconds of the clip played so far (pitch counted), for a voice still playing.
    float Position(VoiceId voice) const;

private:
    struct Voice {
        AudioClipPtr Clip;
        float Volume;
        float Pitch;
        bool Loop;
        bool Paused = false;
        double Position = 0; // clip seconds played up to LastUpdate
        double LastUpdate;
    };

    // Brings every voice to the clock's time and drops the ones that ended.
    void Advance() const;
    Voice* FindVoice(VoiceId voice);

    std::function<double()> Clock;
    mutable std::map<VoiceId, Voice> Voices;
    std::vector<PlayedVoice> History;
    VoiceId NextId = 1;
    float Master = 1.0f;
};

} // namespace engine
