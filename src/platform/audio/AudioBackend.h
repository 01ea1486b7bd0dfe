#pragma once
// What the audio system asks of a sound output: voices that play one clip each, and a master
// volume. The level a listener hears from a voice is its volume times the master volume.
// Every call comes from the main thread; unknown or ended voice ids are ignored.

#include "platform/audio/AudioClip.h"

#include <cstdint>

namespace engine {

using VoiceId = std::uint64_t; // 0 is never a voice

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the clip from its beginning. Volume 0..1; pitch scales the playback speed (1 as
    // recorded). A voice that does not loop ends by itself at the end of the clip. Returns 0
    // when the voice could not be started (no free channel, no device).
    virtual VoiceId StartVoice(const AudioClipPtr& clip, float volume, float pitch, bool loop) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    virtual void SetVoicePitch(VoiceId voice, float pitch) = 0;
    // A paused voice keeps its place in the clip and is silent until resumed.
    virtual void SetVoicePaused(VoiceId voice, bool paused) = 0;
    // True from StartVoice until the voice is stopped or its clip ended; paused voices count.
    virtual bool IsVoicePlaying(VoiceId voice) const = 0;
    // 0..1, applied to every voice at once, the ones started later too.
    virtual void SetMasterVolume(float volume) = 0;
    // Holds every sound while the game is in the background; false lets them go on where they
    // were (voices the game itself paused stay paused). An output without a device ignores it.
    virtual void Suspend(bool /*suspended*/) {}
    // Called once a frame, after the sources have had their say.
    virtual void Update() {}
};

} // namespace engine
