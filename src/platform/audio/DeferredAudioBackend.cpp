#include "platform/audio/DeferredAudioBackend.h"

#include <chrono>
#include <iterator>

namespace engine {

DeferredAudioBackend::DeferredAudioBackend(Opener open, std::unique_ptr<AudioBackend> standIn)
    : StandIn(std::move(standIn)), Opening(std::async(std::launch::async, std::move(open))) {}

DeferredAudioBackend::~DeferredAudioBackend() {
    Voices.clear();
    // An opener still running is waited for, so it cannot outlast this object.
    if (Opening.valid()) Opening.wait();
}

void DeferredAudioBackend::Update() {
    // Taking the result leaves the future invalid, so the takeover happens once and later frames
    // skip this test.
    if (Opening.valid() && Opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready) TakeOver();
}

void DeferredAudioBackend::TakeOver() {
    Device = Opening.get();
    if (!Device) return;
    // Level and suspension go first, so no moved loop sounds too loud or while the game is in the
    // background.
    Device->SetMasterVolume(Master);
    Device->Suspend(Suspended);
    for (auto it = Voices.begin(); it != Voices.end();) {
        Voice& voice = it->second;
        const bool playing = voice.Output->IsVoicePlaying(voice.Id);
        if (!playing) {
            it = Voices.erase(it);
            continue;
        }
        if (voice.Loop) {
            StandIn->StopVoice(voice.Id);
            voice.Output = Device.get();
            voice.Id = Device->StartVoice(voice.Clip, voice.Volume, voice.Pitch, true);
            if (voice.Paused) Device->SetVoicePaused(voice.Id, true);
        }
        ++it;
    }
}

DeferredAudioBackend::Voice* DeferredAudioBackend::Find(VoiceId id) {
    auto it = Voices.find(id);
    return it == Voices.end() ? nullptr : &it->second;
}

VoiceId DeferredAudioBackend::StartVoice(const AudioClipPtr& clip, float volume, float pitch, bool loop) {
    AudioBackend& output = Current();
    VoiceId inner = output.StartVoice(clip, volume, pitch, loop);
    if (inner == 0) return 0;
    // Ended voices are forgotten as new ones come, so the table stays as small as what plays.
    std::erase_if(Voices, [](const auto& entry) {
        // Loops do not end by themselves and stay until StopVoice. A paused one-shot still counts
        // as playing, so it is kept too.
        return !entry.second.Loop && !entry.second.Output->IsVoicePlaying(entry.second.Id);
    });
    // The outer id is separate from the inner one because the two outputs number their voices
    // independently and could give the same id.
    VoiceId id = NextId++;
    Voices[id] = Voice{&output, inner, clip, volume, pitch, loop, false};
    return id;
}

void DeferredAudioBackend::StopVoice(VoiceId id) {
    if (Voice* voice = Find(id)) {
        voice->Output->StopVoice(voice->Id);
        Voices.erase(id);
    }
}

void DeferredAudioBackend::SetVoiceVolume(VoiceId id, float volume) {
    if (Voice* voice = Find(id)) {
        // Stored as well as passed on, because TakeOver restarts a loop from these values.
        voice->Volume = volume;
        voice->Output->SetVoiceVolume(voice->Id, volume);
    }
}

void DeferredAudioBackend::SetVoicePitch(VoiceId id, float pitch) {
    if (Voice* voice = Find(id)) {
        voice->Pitch = pitch;
        voice->Output->SetVoicePitch(voice->Id, pitch);
    }
}

void DeferredAudioBackend::SetVoicePaused(VoiceId id, bool paused) {
    if (Voice* voice = Find(id)) {
        voice->Paused = paused;
        voice->Output->SetVoicePaused(voice->Id, paused);
    }
}

bool DeferredAudioBackend::IsVoicePlaying(VoiceId id) const {
    auto it = Voices.find(id);
    return it != Voices.end() && it->second.Output->IsVoicePlaying(it->second.Id);
}

void DeferredAudioBackend::SetMasterVolume(float volume) {
    Master = volume;
    StandIn->SetMasterVolume(volume);
    if (Device) Device->SetMasterVolume(volume);
}

void DeferredAudioBackend::Suspend(bool suspended) {
    Suspended = suspended;
    StandIn->Suspend(suspended);
    if (Device) Device->Suspend(suspended);
}

} // namespace engine
