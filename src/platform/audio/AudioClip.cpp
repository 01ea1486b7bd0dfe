/*
 * Clips keep their samples behind a shared future, so finished samples and samples still being
 * rendered are read the same way. A recipe either joins the queue of one worker thread, which
 * renders in order of arrival, or becomes a deferred call that runs inside the first read. The
 * sample count is given up front, so the length is known without waiting for the samples.
 */
#include "platform/audio/AudioClip.h"

#include "platform/engine/Log.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {
namespace {

// One thread that makes clips from their recipes in the order they were asked for.
class RecipeWorker {
public:
    // At exit the clips not made yet are dropped: nothing will play them.
    ~RecipeWorker() {
        {
            // Stopping changes under Guard so that Run cannot test its condition, miss the change
            // and then sleep through the notify. The join then waits for at most the one recipe
            // being rendered.
            std::lock_guard lock(Guard);
            Stopping = true;
            Tasks.clear();
        }
        Wake.notify_one();
        if (Thread.joinable()) Thread.join();
    }

    std::shared_future<std::vector<std::int16_t>> Add(AudioClip::Recipe recipe) {
        std::packaged_task<std::vector<std::int16_t>()> task(std::move(recipe));
        auto result = task.get_future().share();
        {
            std::lock_guard lock(Guard);
            Tasks.push_back(std::move(task));
            // The thread starts with the first recipe, so a program that uses none never has one.
            if (!Thread.joinable()) Thread = std::thread([this] { Run(); });
        }
        Wake.notify_one();
        return result;
    }

private:
    void Run() {
        for (;;) {
            std::packaged_task<std::vector<std::int16_t>()> task;
            {
                std::unique_lock lock(Guard);
                Wake.wait(lock, [this] { return Stopping || !Tasks.empty(); });
                if (Tasks.empty()) return; // stopping, and nothing left to make
                task = std::move(Tasks.front());
                Tasks.pop_front();
            }
            // Runs outside the lock, so Add never waits for a recipe to finish. An exception from
            // the recipe is stored in the future and rethrown to whoever reads the samples.
            task();
        }
    }

    std::mutex Guard;
    std::condition_variable Wake;
    std::deque<std::packaged_task<std::vector<std::int16_t>()>> Tasks;
    bool Stopping = false;
    std::thread Thread;
};

RecipeWorker& Worker() {
    static RecipeWorker worker;
    return worker;
}

bool RecipesOnWorker = true;

} // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples)
    : ClipName(std::move(name)), Rate(sampleRate), Count(samples.size()) {
    ENGINE_ASSERT(sampleRate > 0, "an audio clip needs a positive sample rate");
    std::promise<std::vector<std::int16_t>> ready;
    ready.set_value(std::move(samples));
    Data = ready.get_future().share();
}

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t sampleCount, Recipe recipe)
    : ClipName(std::move(name)), Rate(sampleRate), Count(sampleCount) {
    ENGINE_ASSERT(sampleRate > 0, "an audio clip needs a positive sample rate");
    if (RecipesOnWorker)
        Data = Worker().Add(std::move(recipe));
    else
        Data = std::async(std::launch::deferred, std::move(recipe)).share();
}

void AudioClip::MakeRecipesOnWorkerThread(bool onWorker) {
    RecipesOnWorker = onWorker;
}

bool AudioClip::IsReady() const {
    // A deferred recipe reports neither ready nor timeout, so such a clip stays not ready until
    // something reads its samples.
    return Data.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

float AudioClip::Length() const {
    // For example, 22050 samples at a rate of 44100 last 0.5 seconds.
    return static_cast<float>(Count) / static_cast<float>(Rate);
}

} // namespace engine
