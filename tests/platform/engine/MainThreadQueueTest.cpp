/*
 * Checks that work handed over from another thread stays queued until the main thread calls Drain,
 * and that work posted during a drain is left for the next one.
 */
#include "platform/engine/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(MainThreadQueue, OtherThreadsWorkWaitsForTheMainThreadsDrain) {
    engine::MainThreadQueue queue;
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        queue.RunOnMainThread([&] { ranOn.push_back(std::this_thread::get_id()); });
        queue.Post([&] { ranOn.push_back(std::this_thread::get_id()); });
    });
    // Joining first means the worker has finished with the queue, so both calls are certain to be
    // counted below.
    worker.join();
    EXPECT_TRUE(ranOn.empty());
    EXPECT_EQ(queue.PendingCount(), 2u);

    queue.Drain();
    EXPECT_EQ(ranOn, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
}

TEST(MainThreadQueue, MainThreadWorkRunsAtOnceAndPostsDuringADrainWait) {
    engine::MainThreadQueue queue;
    std::vector<int> order;
    queue.RunOnMainThread([&] { order.push_back(1); });
    queue.Post([&] {
        order.push_back(2);
        queue.Post([&] { order.push_back(3); });
    });
    queue.Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    queue.Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

} // namespace
