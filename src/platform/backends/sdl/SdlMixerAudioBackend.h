#pragma once
// Sound through SDL2_mixer: each voice plays on a mixer channel, its clip converted once to the
// device's format (and, for a pitch other than 1, resampled in steps of 5 per cent); voice and
// master volumes are the mixer's own. The mixer runs at the clips' own format (mono, 22050 Hz),
// so a clip's copy is no bigger than the clip; copies no voice plays are kept up to a budget.

#include "platform/audio/AudioBackend.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace engine::sdl {

class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the sound device; nullptr (with the reason logged) when there is none, so the caller
    // can fall back to a silent backend.
    static std::unique_ptr<SdlMixerAudioBackend> Open();
    ~SdlMixerAudioBackend() override;

    VoiceId StartVoice(const AudioClipPtr& clip, float volume, float pitch, bool loop) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetVoicePitch(VoiceId voice, float pitch) override;
    void SetVoicePaused(VoiceId voice, bool paused) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    void SetMasterVolume(float volume) override;

    void Suspend(bool suspended) override;

private:
    struct Converted;
    struct Voice {
        int Channel = -1;
        AudioClipPtr Clip;
        float Volume = 1, Pitch = 1;
        bool Loop = false;
        bool Paused = false;
        std::shared_ptr<Converted> Sound;
    };
    SdlMixerAudioBackend(int rate, unsigned short format, int channels);
    std::shared_ptr<Converted> SoundFor(const AudioClipPtr& clip, float pitch);
    // Drops copies of clips that are gone, then the least recently used copies that no voice
    // plays, until those fit in IdleBudget bytes.
    void Trim();
    const Voice* Find(VoiceId id) const;
    Voice* Find(VoiceId id);
    bool Play(Voice& voice);

    int DeviceRate;
    unsigned short DeviceFormat;
    int DeviceChannels;
    VoiceId NextId = 1;
    std::map<VoiceId, Voice> Voices;
    std::vector<VoiceId> ChannelOwner;
    struct Cached {
        std::weak_ptr<const AudioClip> Clip;
        std::shared_ptr<Converted> Sound;
        std::uint64_t LastUse = 0;
    };
    // Bytes of converted copies kept for voices to come (an engine's hum moves through many pitch
    // steps and back).
    static constexpr std::size_t IdleBudget = 2u << 20;
    std::map<std::pair<const AudioClip*, int>, Cached> Sounds;
    std::uint64_t Uses = 0;
    bool Suspended = false;
};

} // namespace engine::sdl
