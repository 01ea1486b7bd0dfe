#pragma once
// Hands work from other threads to the engine's main thread: a backend whose library calls back
// on its own thread posts the call here, and the world drains the queue once a frame.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // The thread that creates the queue is its main thread.
    MainThreadQueue() : MainThread(std::this_thread::get_id()) {}

    bool IsMainThread() const { return std::this_thread::get_id() == MainThread; }
    // Queues the call for the next drain. Safe from any thread.
    void Post(std::function<void()> call);
    // Runs the call now when already on the main thread, else queues it.
    void RunOnMainThread(std::function<void()> call);
    // Runs every queued call in order of posting; calls posted meanwhile wait for the next drain.
    // Main thread only.
    void Drain();
    size_t PendingCount() const;
    // Calls posted since the queue was made: a loop that waits on another thread's work notes it,
    // then waits for more with WaitForPostsAfter() instead of polling.
    size_t PostedCount() const;
    // Blocks until more than `count` calls have been posted, or the time is up; true when so.
    bool WaitForPostsAfter(size_t count, std::chrono::milliseconds timeout) const;

private:
    std::thread::id MainThread;
    mutable std::mutex Mutex;
    mutable std::condition_variable Posted;
    std::vector<std::function<void()>> Pending;
    size_t Posts = 0;
};

} // namespace engine
