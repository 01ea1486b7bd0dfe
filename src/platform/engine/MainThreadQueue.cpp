/*
 * Collects calls under a mutex and runs them in batches on the thread that built the queue.
 */
#include "platform/engine/MainThreadQueue.h"

#include "platform/engine/Log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> call) {
    {
        std::lock_guard lock(Mutex);
        Pending.push_back(std::move(call));
        ++Posts;
    }
    Posted.notify_all();
}

void MainThreadQueue::RunOnMainThread(std::function<void()> call) {
    if (IsMainThread())
        call();
    else
        Post(std::move(call));
}

void MainThreadQueue::Drain() {
    ENGINE_ASSERT(IsMainThread(), "MainThreadQueue::Drain runs on the main thread only");
    std::vector<std::function<void()>> batch;
    {
        // The batch is taken under the lock but run without it, so a call may Post again without
        // deadlock.
        std::lock_guard lock(Mutex);
        batch.swap(Pending);
    }
    for (auto& call : batch)
        call();
}

size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(Mutex);
    return Pending.size();
}

size_t MainThreadQueue::PostedCount() const {
    std::lock_guard lock(Mutex);
    return Posts;
}

bool MainThreadQueue::WaitForPostsAfter(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(Mutex);
    // Posts never goes down and is tested before sleeping, so a post made just before this call
    // still counts: with count 3, a fourth post returns true.
    return Posted.wait_for(lock, timeout, [this, count] { return Posts > count; });
}

} // namespace engine
