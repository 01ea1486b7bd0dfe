#pragma once
// The game's own sounds for the whole run: the music loop, the reversing beep, the short clips,
// and the sound setting, which is the master volume (0 silences everything, trucks included).
// Placed in the first scene, it survives every scene load; reach it with SoundManager::Instance().

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/PersistentInstance.h"

namespace game {

class SoundManager : public engine::Component {
public:
    engine::Ref<engine::AudioSource> BackgroundLoop; // music; plays and loops by itself
    engine::Ref<engine::AudioSource> BeepSound;      // the reversing beep, a loop
    // Clips played as one-shots on the first audio source of this object; an unset one is skipped.
    engine::AudioClipPtr buttonClick;
    engine::AudioClipPtr TrailerAttach;
    engine::AudioClipPtr Failure;
    engine::AudioClipPtr Success;

    // The live sound manager: the registered one, else the one found in the loaded scenes
    // (then registered). nullptr when there is none.
    static SoundManager* Instance();

    // Applies the stored setting to the master volume; runs 2 s (game time) after start-up.
    void CheckSoundStatus();
    // "GameSound": 1 on (the default), anything else off.
    int GetSoundStatus() const;
    // Stores the setting (1 on, 0 off), applies it at once and saves.
    void UpdateSoundStatus(int value);

    void PlayButtonClickSound();
    void PlayTrailerAttachedSound();
    void PlayFailure();
    void PlaySuccess();
    // Starts the beep from its beginning; StopReverseBeep stops it.
    void PlayReverseBeep();
    void StopReverseBeep();

protected:
    void Awake() override;
    void Start() override;

private:
    void PlayClip(const engine::AudioClipPtr& clip);
    void SetMasterVolume(float volume);

    static engine::PersistentInstance<SoundManager> instance;
};

} // namespace game
