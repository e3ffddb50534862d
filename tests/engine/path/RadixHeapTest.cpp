#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <utility>

#include "engine/path/RadixHeap.h"

using namespace engine;

namespace {

template <typename Heap>
class RadixHeapTest : public ::testing::Test {};
using HeapWidths = ::testing::Types<BasicRadixHeap<uint32_t>, BasicRadixHeap<uint64_t>>;
TYPED_TEST_SUITE(RadixHeapTest, HeapWidths);

// A search's use: pops interleaved with pushes of keys at or above the last one taken, over
// several searches on one heap. Every pop is the least key left, as an ordered set says. The
// jumps span most bits of the key; a 32-bit heap takes keys up to 2^32 - 1.
TYPED_TEST(RadixHeapTest, TakesTheLeastKeyUnderPushesThatNeverFallBelowTheLastTaken) {
    using Key = decltype(TypeParam::Entry::key);
    const uint64_t top = static_cast<uint64_t>(static_cast<Key>(~Key{0}));
    std::mt19937_64 rng(11);
    TypeParam heap;
    for (int search = 0; search < 20; ++search) {
        heap.clear();
        std::multiset<std::pair<uint64_t, uint32_t>> expect;
        uint64_t last = 0;
        uint32_t node = 0;
        // Steps of every size: equal keys, small steps, and jumps across many bits.
        const auto push = [&](uint64_t key) {
            if (key > top) key = top;
            heap.Push(static_cast<Key>(key), node, node ^ 0x5555u);
            expect.insert({key, node});
            ++node;
        };
        push(rng() % 1000);
        for (int step = 0; step < 3000 && !expect.empty(); ++step) {
            const auto e = heap.Pop();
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
                                         : rng() % (std::min<uint64_t>(top >> 12, 1ull << 40) + 1)));
            }
        }
        EXPECT_EQ(heap.empty(), expect.empty());
    }
}

}  // namespace
