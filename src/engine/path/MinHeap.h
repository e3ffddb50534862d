#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

// The open list of the grid searches: entries of a 64-bit key, a node and 32 bits the search
// keeps with it (in what would be padding), the least key first. Four-ary: half the levels of a
// binary heap, and an entry's four children share a cache line. Its storage is kept between
// searches.
class MinHeap {
public:
    struct Entry {
        uint64_t key;
        uint32_t node;
        uint32_t aux;
    };

    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }

    void Push(uint64_t key, uint32_t node, uint32_t aux = 0) {
        size_t at = items_.size();
        items_.push_back({key, node, aux});
        Entry* h = items_.data();
        while (at > 0) {
            const size_t up = (at - 1) >> 2;
            if (h[up].key <= key) break;
            h[at] = h[up];
            at = up;
        }
        h[at] = {key, node, aux};
    }

    Entry Pop() {
        Entry* h = items_.data();
        const Entry top = h[0];
        const Entry last = items_.back();
        items_.pop_back();
        const size_t n = items_.size();
        if (n == 0) return top;
        size_t at = 0;
        for (;;) {
            const size_t first = (at << 2) + 1;
            if (first >= n) break;
            size_t best = first;
            for (size_t c = first + 1, end = std::min(first + 4, n); c < end; ++c)
                if (h[c].key < h[best].key) best = c;
            if (h[best].key >= last.key) break;
            h[at] = h[best];
            at = best;
        }
        h[at] = last;
        return top;
    }

private:
    std::vector<Entry> items_;
};

}  // namespace engine
