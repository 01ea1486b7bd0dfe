#pragma once
// A sound in memory: mono 16-bit samples at a sample rate. Clips are immutable once made and
// shared between the sources and voices that play them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples);

    const std::string& Name() const { return ClipName; }
    int SampleRate() const { return Rate; }
    const std::vector<std::int16_t>& Samples() const { return Data; }
    // Length in seconds at pitch 1.
    float Length() const;

private:
    std::string ClipName;
    int Rate;
    std::vector<std::int16_t> Data;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
