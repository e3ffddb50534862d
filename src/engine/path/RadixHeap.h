#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/path/MinHeap.h"

namespace engine {

// The open list of the grid searches: the least key first, for keys that never fall below the
// last one taken (A*'s f with a consistent heuristic). Entries sit in buckets by the highest bit
// in which their key differs from the last key taken, so a push is an append and a pop empties
// the lowest bucket into the ones below it only when the bucket of the last key is empty; each
// entry moves down at most 64 times. Among equal keys the latest pushed comes first, which in a
// search goes on from the node just expanded. Its storage is kept between searches.
class RadixHeap {
public:
    using Entry = MinHeap::Entry;

    bool empty() const { return size_ == 0; }
    void clear() {
        for (std::vector<Entry>& b : buckets_) b.clear();
        size_ = 0;
        last_ = 0;
    }

    // A key below the last one taken (never from a consistent search) is taken next, out of order.
    void Push(uint64_t key, uint32_t node, uint32_t aux = 0) {
        buckets_[Bucket(key)].push_back({key, node, aux});
        ++size_;
    }

    Entry Pop() {
        if (buckets_[0].empty()) {
            size_t i = 1;
            while (buckets_[i].empty()) ++i;
            std::vector<Entry>& from = buckets_[i];
            uint64_t least = from[0].key;
            for (const Entry& e : from) least = e.key < least ? e.key : least;
            last_ = least;
            // Every entry of bucket i now differs from the last key below bit i - 1.
            for (const Entry& e : from) buckets_[Bucket(e.key)].push_back(e);
            from.clear();
        }
        const Entry e = buckets_[0].back();
        buckets_[0].pop_back();
        --size_;
        return e;
    }

private:
    size_t Bucket(uint64_t key) const {
        return key <= last_ ? 0 : static_cast<size_t>(64 - __builtin_clzll(key ^ last_));
    }

    std::array<std::vector<Entry>, 65> buckets_;
    uint64_t last_ = 0;
    size_t size_ = 0;
};

}  // namespace engine
