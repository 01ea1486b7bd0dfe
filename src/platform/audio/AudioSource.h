#pragma once
// A sound player on an object: plays its Clip (looped or not) and overlapping one-shots of any
// clip. It plays on real time, so a frozen game clock does not stop it, unless it is a sound of
// the frozen world (PausesWithGame); a clip that does not loop ends by itself. Deactivating or destroying the
// object stops everything it plays. Changes to Volume, Pitch and Mute reach the sounds already playing at the
// end of the frame; Clip and Loop take effect at the next Play.

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Component.h"

#include <vector>

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioClipPtr Clip;
    bool Loop = false;
    float Volume = 1.0f;     // 0..1; values outside are clamped when applied
    float Pitch = 1.0f;      // playback speed, 1 as recorded; below 0 counts as 0
    bool PlayOnAwake = true; // plays Clip each time the source becomes active
    bool Mute = false;
    // Holds its sounds while the game clock is frozen (time scale 0) and lets them go on where
    // they were when it runs again: for the sounds of things that freeze with it (a gate, the
    // rain, a splash), not for the music or the menus' clicks.
    bool PausesWithGame = false;

    // Plays Clip from its beginning, replacing what Play started before; one-shots go on.
    // Does nothing without a clip, on an inactive object, or when the world has no audio.
    void Play();
    // Stops Clip and every one-shot of this source.
    void Stop();
    // Holds Clip and the one-shots where they are, until UnPause (or Play, which restarts).
    void Pause();
    void UnPause();
    // Plays the clip once over whatever this source plays, at Volume times volumeScale.
    // A null clip is skipped.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    // True while the clip started by Play sounds: not stopped, not paused, not at its end. A
    // sound held by the frozen game clock still counts as playing.
    bool IsPlaying() const;
    // True while any one-shot of this source sounds.
    bool IsPlayingOneShot() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;

    struct OneShot {
        VoiceId Id;
        float Scale;
    };

    AudioSystem* System() const;
    float VoiceVolume(float scale) const;
    float VoicePitch() const;
    // Pushes changed settings to the voices and forgets the voices that ended.
    void Refresh(AudioBackend& backend);
    void StopVoices(AudioBackend& backend);
    // Whether the frozen game clock holds this source's sounds now.
    bool HeldByClock() const;
    // Tells the backend which voices are silent: paused by the game or held by the clock.
    void ApplyPause(AudioBackend& backend);

    VoiceId MainVoice = 0;
    std::vector<OneShot> OneShots;
    bool Paused = false;
    bool Held = false; // by the frozen game clock, as last applied
    float AppliedVolume = 1.0f;
    float AppliedPitch = 1.0f;
    bool AppliedMute = false;
};

} // namespace engine
