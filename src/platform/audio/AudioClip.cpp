#include "platform/audio/AudioClip.h"

#include "platform/engine/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples)
    : ClipName(std::move(name)), Rate(sampleRate), Data(std::move(samples)) {
    ENGINE_ASSERT(sampleRate > 0, "an audio clip needs a positive sample rate");
}

float AudioClip::Length() const {
    return static_cast<float>(Data.size()) / static_cast<float>(Rate);
}

} // namespace engine
