#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <utility>

#include "engine/path/RadixHeap.h"

using namespace engine;

namespace {

// A search's use: pops interleaved with pushes of keys at or above the last one taken, over
// several searches on one heap. Every pop is the least key left, as an ordered set says.
TEST(RadixHeapTest, TakesTheLeastKeyUnderPushesThatNeverFallBelowTheLastTaken) {
    std::mt19937_64 rng(11);
    RadixHeap heap;
    for (int search = 0; search < 20; ++search) {
        heap.clear();
        std::multiset<std::pair<uint64_t, uint32_t>> expect;
        uint64_t last = 0;
        uint32_t node = 0;
        // Steps of every size: equal keys, small steps, and jumps across many bits.
        const auto push = [&](uint64_t key) {
            heap.Push(key, node, node ^ 0x5555u);
            expect.insert({key, node});
            ++node;
        };
        push(rng() % 1000);
        for (int step = 0; step < 3000 && !expect.empty(); ++step) {
            const RadixHeap::Entry e = heap.Pop();
            ASSERT_EQ(e.key, expect.begin()->first) << "search " << search << " step " << step;
            ASSERT_GE(e.key, last);
            EXPECT_EQ(e.aux, e.node ^ 0x5555u);
            const auto held = expect.find({e.key, e.node});
            ASSERT_NE(held, expect.end()) << "popped an entry never pushed, or twice";
            expect.erase(held);
            last = e.key;
            for (int k = static_cast<int>(rng() % 4); k > 0; --k) {
                const uint64_t kind = rng() % 4;
                push(last + (kind == 0   ? 0
                             : kind == 1 ? rng() % 3
                             : kind == 2 ? rng() % 5000
                                         : rng() % (1ull << 40)));
            }
        }
        EXPECT_EQ(heap.empty(), expect.empty());
    }
}

}  // namespace
