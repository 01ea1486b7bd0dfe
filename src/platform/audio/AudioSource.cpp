/*
 * Turns a component's settings and calls into backend voices: one main voice for Clip and a list
 * of one-shots. Two separate reasons can silence them, Paused from the game and Held from the
 * frozen clock, and ApplyPause combines both. Refresh compares the public fields with the values
 * last applied, so plain assignments reach running voices without setters. In a world without an
 * AudioSystem the calls do nothing.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

#include <algorithm>

namespace engine {

AudioSystem* AudioSource::System() const {
    return GetWorld().FindService<AudioSystem>();
}

float AudioSource::VoiceVolume(float scale) const {
    // Volume is clamped before scaling, so a Volume of 1.5 with scale 0.5 gives 0.5, not 0.75.
    return Mute ? 0.0f : std::clamp(Volume, 0.0f, 1.0f) * std::max(0.0f, scale);
}

float AudioSource::VoicePitch() const {
    return std::max(0.0f, Pitch);
}

bool AudioSource::HeldByClock() const {
    return PausesWithGame && GetWorld().Time.TimeScale == 0.0f;
}

void AudioSource::ApplyPause(AudioBackend& backend) {
    // Remembering the state just applied lets Refresh notice when the clock freezes or runs again.
    Held = HeldByClock();
    bool silent = Paused || Held;
    if (MainVoice) backend.SetVoicePaused(MainVoice, silent);
    for (const OneShot& shot : OneShots)
        backend.SetVoicePaused(shot.Id, silent);
}

void AudioSource::Play() {
    AudioSystem* system = System();
    if (!Clip || !system || !IsActiveAndEnabled()) return;
    AudioBackend& backend = system->Backend();
    if (MainVoice) backend.StopVoice(MainVoice);
    // Clearing this also lets paused one-shots go on, since ApplyPause below covers them too.
    Paused = false;
    MainVoice = backend.StartVoice(Clip, VoiceVolume(1.0f), VoicePitch(), Loop);
    // A new voice starts out sounding, so one begun while the clock is frozen has to be silenced
    // straight away.
    ApplyPause(backend);
    AppliedVolume = Volume;
    AppliedPitch = Pitch;
    AppliedMute = Mute;
}

void AudioSource::Stop() {
    if (AudioSystem* system = System()) StopVoices(system->Backend());
}

void AudioSource::StopVoices(AudioBackend& backend) {
    if (MainVoice) backend.StopVoice(MainVoice);
    for (const OneShot& shot : OneShots)
        backend.StopVoice(shot.Id);
    MainVoice = 0;
    OneShots.clear();
    Paused = false;
}

void AudioSource::Pause() {
    AudioSystem* system = System();
    if (!system || Paused) return;
    Paused = true;
    ApplyPause(system->Backend());
}

void AudioSource::UnPause() {
    AudioSystem* system = System();
    if (!system || !Paused) return;
    Paused = false;
    // The voices stay silent if the frozen clock still holds them; Refresh releases them once it
    // runs.
    ApplyPause(system->Backend());
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    AudioSystem* system = System();
    if (!clip || !system || !IsActiveAndEnabled()) return;
    AudioBackend& backend = system->Backend();
    VoiceId id = backend.StartVoice(clip, VoiceVolume(volumeScale), VoicePitch(), false);
    // Id 0 means no voice was started, so there is nothing to track.
    if (!id) return;
    OneShots.push_back({id, volumeScale});
    // Only the new voice needs pausing. Held stays as it was, so Refresh still sees a clock change
    // that has not been applied to the others.
    if (Paused || HeldByClock()) backend.SetVoicePaused(id, true);
}

bool AudioSource::IsPlaying() const {
    AudioSystem* system = System();
    // Only Paused is tested, not Held, so a sound held by the clock still counts as playing.
    return system && MainVoice && !Paused && system->Backend().IsVoicePlaying(MainVoice);
}

bool AudioSource::IsPlayingOneShot() const {
    AudioSystem* system = System();
    if (!system || Paused) return false;
    return std::any_of(OneShots.begin(), OneShots.end(),
                       [&](const OneShot& shot) { return system->Backend().IsVoicePlaying(shot.Id); });
}

void AudioSource::Refresh(AudioBackend& backend) {
    // Ended voices are forgotten first, so the updates below go only to voices still playing.
    if (MainVoice && !backend.IsVoicePlaying(MainVoice)) MainVoice = 0;
    std::erase_if(OneShots, [&](const OneShot& shot) { return !backend.IsVoicePlaying(shot.Id); });
    if (HeldByClock() != Held) ApplyPause(backend);
    if (Volume == AppliedVolume && Pitch == AppliedPitch && Mute == AppliedMute) return;
    if (MainVoice) {
        backend.SetVoiceVolume(MainVoice, VoiceVolume(1.0f));
        backend.SetVoicePitch(MainVoice, VoicePitch());
    }
    for (const OneShot& shot : OneShots) {
        // Each one-shot keeps its own scale, so a changed Volume preserves its level relative to
        // the others: at Volume 0.5, scales 1 and 0.5 give 0.5 and 0.25.
        backend.SetVoiceVolume(shot.Id, VoiceVolume(shot.Scale));
        backend.SetVoicePitch(shot.Id, VoicePitch());
    }
    AppliedVolume = Volume;
    AppliedPitch = Pitch;
    AppliedMute = Mute;
}

void AudioSource::OnEnable() {
    AudioSystem* system = System();
    if (!system) return;
    system->Register(*this);
    if (PlayOnAwake) Play();
}

void AudioSource::OnDisable() {
    AudioSystem* system = System();
    if (!system) return;
    // Voices do not stop by themselves when the source goes inactive, and a looping one would play
    // on with nobody left to stop it.
    StopVoices(system->Backend());
    system->Unregister(*this);
}

void AudioSource::OnDestroy() {
    // The world's teardown destroys without disabling first.
    OnDisable();
}

} // namespace engine
