#pragma once
// A sound in memory: mono 16-bit samples at a sample rate. Clips are immutable once made and
// shared between the sources and voices that play them. A clip may be made from a recipe: its
// samples are then rendered on a worker thread from the moment it is created, so making the
// game's sounds costs the start-up nothing; the first reader of the samples waits if needed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    using Recipe = std::function<std::vector<std::int16_t>()>;

    AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples);
    // A clip of sampleCount samples that the recipe makes (it must make exactly that many).
    AudioClip(std::string name, int sampleRate, std::size_t sampleCount, Recipe recipe);

    const std::string& Name() const { return ClipName; }
    int SampleRate() const { return Rate; }
    // The samples; waits for the worker thread when they are still being made.
    const std::vector<std::int16_t>& Samples() const { return Data.get(); }
    // True once the samples are there to read without waiting.
    bool IsReady() const;
    std::size_t SampleCount() const { return Count; }
    // Length in seconds at pitch 1.
    float Length() const;
    // Where clips made after this call render their recipes: on the worker thread (the default),
    // or, for a program without threads (the browser's), on the main thread at their first read.
    static void MakeRecipesOnWorkerThread(bool onWorker);

private:
    std::string ClipName;
    int Rate;
    std::size_t Count;
    std::shared_future<std::vector<std::int16_t>> Data;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
