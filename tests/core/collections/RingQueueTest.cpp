#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/collections/RingQueue.h"

using namespace Gravik;

// Wrapping round its ring and growing while wrapped keep first in, first out, and a slot taken
// from lets go of its item.
TEST(RingQueueTest, StaysFirstInFirstOutAcrossWrapsAndGrowth) {
    RingQueue<std::shared_ptr<int>> queue;
    std::vector<int> expected;
    int next = 0;
    auto give = [&](int n) {
        for (int i = 0; i < n; ++i) {
            queue.push_back(std::make_shared<int>(next));
            expected.push_back(next++);
        }
    };
    std::vector<int> taken;
    auto take = [&](int n) {
        for (int i = 0; i < n; ++i) {
            taken.push_back(*queue.front());
            queue.pop_front();
        }
    };
    give(6);
    take(4);  // the front is now in the ring's middle
    give(5);  // wraps round
    give(9);  // grows while wrapped
    std::vector<int> rest;
    for (const auto& item : queue.Items()) rest.push_back(*item);
    EXPECT_EQ(rest, std::vector<int>(expected.begin() + 4, expected.end()));
    take(static_cast<int>(queue.size()));
    EXPECT_EQ(taken, expected);
    EXPECT_TRUE(queue.empty());

    auto held = std::make_shared<int>(7);
    queue.push_back(held);
    queue.pop_front();
    EXPECT_EQ(held.use_count(), 1);
}
