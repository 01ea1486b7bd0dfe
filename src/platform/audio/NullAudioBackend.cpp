/*
 * Simulates playback with nothing running in the background: voices move only when a call reaches
 * Advance, which reads the clock and catches them all up. Queries and changes to a voice go
 * through it first, so an ended voice is gone before it is looked up. The voice map is mutable
 * because const queries also advance and erase. The history is separate and keeps its entries when
 * voices end.
 */
#include "platform/audio/NullAudioBackend.h"

#include "platform/audio/SoundLevel.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

NullAudioBackend::NullAudioBackend(std::function<double()> clock) : Clock(std::move(clock)) {
    ENGINE_ASSERT(Clock != nullptr, "NullAudioBackend needs a clock of real seconds");
}

VoiceId NullAudioBackend::StartVoice(const AudioClipPtr& clip, float volume, float pitch, bool loop) {
    // Ids count up from 1, so 0 can stand for no voice.
    if (!clip) return 0;
    Advance();
    VoiceId id = NextId++;
    double now = Clock();
    Voices.emplace(id, Voice{clip, volume, pitch, loop, false, 0.0, now});
    History.push_back({id, clip->Name(), volume, pitch, loop, now});
    return id;
}

void NullAudioBackend::StopVoice(VoiceId voice) {
    Voices.erase(voice);
}

void NullAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
    if (Voice* v = FindVoice(voice)) v->Volume = volume;
}

void NullAudioBackend::SetVoicePitch(VoiceId voice, float pitch) {
    if (Voice* v = FindVoice(voice)) v->Pitch = pitch; // FindVoice advanced it at the old pitch
}

void NullAudioBackend::SetVoicePaused(VoiceId voice, bool paused) {
    if (Voice* v = FindVoice(voice)) v->Paused = paused;
}

bool NullAudioBackend::IsVoicePlaying(VoiceId voice) const {
    Advance();
    return Voices.count(voice) > 0;
}

void NullAudioBackend::SetMasterVolume(float volume) {
    Master = volume;
}

std::vector<std::string> NullAudioBackend::PlayingClips() const {
    Advance();
    std::vector<std::string> names;
    for (auto& [id, voice] : Voices)
        names.push_back(voice.Clip->Name());
    return names;
}

float NullAudioBackend::HeardVolume(VoiceId voice) const {
    Advance();
    auto it = Voices.find(voice);
    if (it == Voices.end() || it->second.Paused) return 0.0f;
    return it->second.Volume * Master;
}

float NullAudioBackend::HeardLevel(VoiceId voice) const {
    float volume = HeardVolume(voice);
    if (volume <= 0.0f) return 0.0f;
    // HeardVolume has just advanced the voices and returned above zero, so the id is still in the
    // map and at() finds it.
    const AudioClip& clip = *Voices.at(voice).Clip;
    return volume * static_cast<float>(SoundLevel::Loudest(std::span(clip.Samples()), clip.SampleRate()));
}

float NullAudioBackend::Position(VoiceId voice) const {
    Advance();
    auto it = Voices.find(voice);
    return it == Voices.end() ? 0.0f : static_cast<float>(it->second.Position);
}

void NullAudioBackend::Advance() const {
    double now = Clock();
    for (auto it = Voices.begin(); it != Voices.end();) {
        Voice& v = it->second;
        if (!v.Paused) v.Position += (now - v.LastUpdate) * std::max(0.0f, v.Pitch);
        // Moves on for paused voices too, so paused time is not added on resuming: played 1 s,
        // paused 5 s, the position is still 1.
        v.LastUpdate = now;
        double length = v.Clip->Length();
        if (v.Loop && length > 0) {
            // Wraps however many loops have passed: 5.5 s into a 2 s clip becomes 1.5.
            v.Position = std::fmod(v.Position, length);
        } else if (v.Position >= length - 1e-9) {
            // Reached by finished one-shots, with a tiny tolerance for rounding in the summed
            // steps, and by looping clips of zero length, which fmod could not wrap.
            it = Voices.erase(it);
            continue;
        }
        ++it;
    }
}

NullAudioBackend::Voice* NullAudioBackend::FindVoice(VoiceId voice) {
    Advance();
    auto it = Voices.find(voice);
    return it == Voices.end() ? nullptr : &it->second;
}

} // namespace engine
