/*
 * Keeps one sound manager across scene loads, plays the one-shot clips and the reversing beep, and
 * turns the stored sound setting into a master volume of 0 or 1. Awake mutes the output and Start
 * schedules the check that applies the stored setting, while UpdateSoundStatus takes effect at
 * once.
 */
#include "core/SoundManager.h"

#include "core/GameUtils.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/prefs/PreferenceStore.h"

namespace game {

engine::PersistentInstance<SoundManager> SoundManager::instance;

namespace {
constexpr float SoundCheckDelay = 2.0f; // seconds of game time after start-up
}

SoundManager* SoundManager::Instance() {
    return instance.Find();
}

void SoundManager::Awake() {
    // A later scene's copy goes without touching the sound of the one in charge.
    if (!instance.Claim(*this)) return;
    // Silent until the stored setting is applied.
    SetMasterVolume(0.0f);
}

void SoundManager::Start() {
    Invoke("CheckSoundStatus", SoundCheckDelay, [this] { CheckSoundStatus(); });
}

void SoundManager::CheckSoundStatus() {
    // Exactly 1 means on; a stored 2 would give volume 0, just as UpdateSoundStatus would.
    SetMasterVolume(GetSoundStatus() == 1 ? 1.0f : 0.0f);
}

int SoundManager::GetSoundStatus() const {
    // With nothing stored yet the answer is 1, so a first run has sound.
    return GetWorld().Service<engine::PreferenceStore>().GetInt(GameUtils::TAG_SOUND, 1);
}

void SoundManager::UpdateSoundStatus(int value) {
    engine::PreferenceStore& prefs = GetWorld().Service<engine::PreferenceStore>();
    prefs.SetInt(GameUtils::TAG_SOUND, value);
    SetMasterVolume(value == 1 ? 1.0f : 0.0f);
    prefs.Save();
}

void SoundManager::PlayButtonClickSound() {
    PlayClip(buttonClick);
}
void SoundManager::PlayTrailerAttachedSound() {
    PlayClip(TrailerAttach);
}
void SoundManager::PlayFailure() {
    PlayClip(Failure);
}
void SoundManager::PlaySuccess() {
    PlayClip(Success);
}

void SoundManager::PlayReverseBeep() {
    if (engine::AudioSource* beep = BeepSound.Get()) beep->Play();
}

void SoundManager::StopReverseBeep() {
    if (engine::AudioSource* beep = BeepSound.Get()) beep->Stop();
}

void SoundManager::PlayClip(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    // The source is looked up on every call; without one on this object the clip is dropped.
    if (auto* source = GetGameObject().GetComponent<engine::AudioSource>()) source->PlayOneShot(clip);
}

void SoundManager::SetMasterVolume(float volume) {
    // Without an audio system the volume change is skipped, and the stored setting is unaffected.
    if (auto* audio = GetWorld().FindService<engine::AudioSystem>()) audio->SetMasterVolume(volume);
}

} // namespace game
