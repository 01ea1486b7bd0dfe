#include "platform/backends/sdl/SdlMixerAudioBackend.h"

#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine::sdl {

// A clip in the device's format, and the mixer chunk that plays it (which does not own it).
struct SdlMixerAudioBackend::Converted {
    std::vector<Uint8> Bytes;
    Mix_Chunk* Chunk = nullptr;
    ~Converted() {
        if (Chunk) Mix_FreeChunk(Chunk);
    }
};

namespace {
constexpr int Channels = 32;
int PitchStep(float pitch) {
    return std::clamp(static_cast<int>(std::lround(pitch * 20)), 2, 80);
}
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no sound: ") + SDL_GetError());
        return nullptr;
    }
    // The game's clips are mono at 22050 Hz: a mixer of that format plays them unconverted and
    // SDL brings the mix to the sound card, instead of every clip being held at four times its size.
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 512) != 0) {
        Log::Warning(std::string("no sound device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(Channels);
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend(rate, format, channels));
}

SdlMixerAudioBackend::SdlMixerAudioBackend(int rate, unsigned short format, int channels)
    : DeviceRate(rate), DeviceFormat(format), DeviceChannels(channels), ChannelOwner(Channels, 0) {}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix_HaltChannel(-1);
    Voices.clear();
    Sounds.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<SdlMixerAudioBackend::Converted> SdlMixerAudioBackend::SoundFor(const AudioClipPtr& clip,
                                                                                float pitch) {
    int step = PitchStep(pitch);
    auto key = std::make_pair(clip.get(), step);
    if (auto it = Sounds.find(key); it != Sounds.end() && it->second.Clip.lock() == clip) {
        it->second.LastUse = ++Uses;
        return it->second.Sound;
    }
    // Playing a clip faster is playing it as if it had been recorded at a higher rate.
    int sourceRate = std::max(1000, clip->SampleRate() * step / 20);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, sourceRate, DeviceFormat, static_cast<Uint8>(DeviceChannels),
                          DeviceRate) < 0)
        return nullptr;
    const auto& samples = clip->Samples();
    const size_t bytes = samples.size() * sizeof(std::int16_t);
    // The conversion works in place in a buffer len_mult times the clip; the copy kept is exact.
    std::vector<Uint8> work(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)) + 64);
    std::memcpy(work.data(), samples.data(), bytes);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    auto length = static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len);
    auto sound = std::make_shared<Converted>();
    sound->Bytes.assign(work.begin(), work.begin() + static_cast<long>(length));
    sound->Chunk = Mix_QuickLoad_RAW(sound->Bytes.data(), static_cast<Uint32>(sound->Bytes.size()));
    if (!sound->Chunk) return nullptr;
    Sounds[key] = {clip, sound, ++Uses};
    Trim();
    return sound;
}

void SdlMixerAudioBackend::Trim() {
    std::erase_if(Sounds, [](const auto& entry) { return entry.second.Clip.expired(); });
    // A copy is idle when the cache holds the only reference: no voice plays it.
    std::vector<decltype(Sounds)::iterator> idle;
    size_t idleBytes = 0;
    for (auto it = Sounds.begin(); it != Sounds.end(); ++it)
        if (it->second.Sound.use_count() == 1) {
            idle.push_back(it);
            idleBytes += it->second.Sound->Bytes.size();
        }
    std::sort(idle.begin(), idle.end(), [](auto a, auto b) { return a->second.LastUse < b->second.LastUse; });
    for (auto it : idle) {
        if (idleBytes <= IdleBudget) break;
        idleBytes -= it->second.Sound->Bytes.size();
        Sounds.erase(it);
    }
}

bool SdlMixerAudioBackend::Play(Voice& voice) {
    voice.Sound = SoundFor(voice.Clip, voice.Pitch);
    if (!voice.Sound) return false;
    int channel = Mix_PlayChannel(-1, voice.Sound->Chunk, voice.Loop ? -1 : 0);
    if (channel < 0 || channel >= Channels) return false;
    Mix_Volume(channel, MixVolume(voice.Volume));
    if (voice.Paused || Suspended) Mix_Pause(channel);
    voice.Channel = channel;
    return true;
}

VoiceId SdlMixerAudioBackend::StartVoice(const AudioClipPtr& clip, float volume, float pitch, bool loop) {
    if (!clip || clip->Samples().empty()) return 0;
    Voice voice;
    voice.Clip = clip;
    voice.Volume = volume;
    voice.Pitch = pitch;
    voice.Loop = loop;
    if (!Play(voice)) return 0;
    VoiceId id = NextId++;
    // The channel may have carried a voice that ended; that one is over now.
    if (VoiceId previous = ChannelOwner[static_cast<size_t>(voice.Channel)]) Voices.erase(previous);
    ChannelOwner[static_cast<size_t>(voice.Channel)] = id;
    Voices[id] = std::move(voice);
    return id;
}

const SdlMixerAudioBackend::Voice* SdlMixerAudioBackend::Find(VoiceId id) const {
    auto it = Voices.find(id);
    if (it == Voices.end() || ChannelOwner[static_cast<size_t>(it->second.Channel)] != id) return nullptr;
    return &it->second;
}

SdlMixerAudioBackend::Voice* SdlMixerAudioBackend::Find(VoiceId id) {
    return const_cast<Voice*>(static_cast<const SdlMixerAudioBackend*>(this)->Find(id));
}

void SdlMixerAudioBackend::StopVoice(VoiceId id) {
    if (Voice* voice = Find(id)) {
        Mix_HaltChannel(voice->Channel);
        ChannelOwner[static_cast<size_t>(voice->Channel)] = 0;
    }
    Voices.erase(id);
}

void SdlMixerAudioBackend::SetVoiceVolume(VoiceId id, float volume) {
    if (Voice* voice = Find(id)) {
        voice->Volume = volume;
        Mix_Volume(voice->Channel, MixVolume(volume));
    }
}

void SdlMixerAudioBackend::SetVoicePitch(VoiceId id, float pitch) {
    Voice* voice = Find(id);
    if (!voice || PitchStep(pitch) == PitchStep(voice->Pitch)) {
        if (voice) voice->Pitch = pitch;
        return;
    }
    // The mixer cannot change a playing chunk's speed: a loop restarts at the new pitch (a hum
    // has no beginning to hear); a one-shot keeps its pitch to the end.
    voice->Pitch = pitch;
    if (!voice->Loop) return;
    int old = voice->Channel;
    Mix_HaltChannel(old);
    ChannelOwner[static_cast<size_t>(old)] = 0;
    if (Play(*voice))
        ChannelOwner[static_cast<size_t>(voice->Channel)] = id;
    else
        Voices.erase(id);
}

void SdlMixerAudioBackend::SetVoicePaused(VoiceId id, bool paused) {
    Voice* voice = Find(id);
    if (!voice) return;
    voice->Paused = paused;
    if (paused)
        Mix_Pause(voice->Channel);
    else if (!Suspended)
        Mix_Resume(voice->Channel);
}

bool SdlMixerAudioBackend::IsVoicePlaying(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice && Mix_Playing(voice->Channel) != 0;
}

void SdlMixerAudioBackend::SetMasterVolume(float volume) {
    Mix_MasterVolume(MixVolume(volume));
}

void SdlMixerAudioBackend::Suspend(bool suspended) {
    if (suspended == Suspended) return;
    Suspended = suspended;
    for (auto& [id, voice] : Voices) {
        if (ChannelOwner[static_cast<size_t>(voice.Channel)] != id) continue;
        if (suspended)
            Mix_Pause(voice.Channel);
        else if (!voice.Paused)
            Mix_Resume(voice.Channel);
    }
}

} // namespace engine::sdl
