#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

// The open list of the grid searches: the least key first, for keys that never fall below the
// last one taken (A*'s f with a consistent heuristic). Entries sit in buckets by the highest bit
// in which their key differs from the last key taken, so a push is an append and a pop empties
// the lowest bucket into the ones below it only when the bucket of the last key is empty; each
// entry moves down at most once per bit of the key. Among equal keys the latest pushed comes
// first, which in a search goes on from the node just expanded. Its storage is kept between
// searches. Key is uint32_t (twelve-byte entries, for searches whose costs stay below 2^32) or
// uint64_t.
template <typename Key>
class BasicRadixHeap {
    static_assert(std::is_same_v<Key, uint32_t> || std::is_same_v<Key, uint64_t>);
    static constexpr int kBits = static_cast<int>(sizeof(Key) * 8);

public:
    struct Entry {
        Key key;
        uint32_t node;
        uint32_t aux;
    };

    bool empty() const { return size_ == 0; }
    void clear() {
        for (std::vector<Entry>& b : buckets_) b.clear();
        size_ = 0;
        last_ = 0;
        full_ = 0;
    }

    // A key below the last one taken (never from a consistent search) is taken next, out of order.
    void Push(Key key, uint32_t node, uint32_t aux = 0) {
        const int b = Bucket(key);
        buckets_[static_cast<size_t>(b)].push_back({key, node, aux});
        full_ |= Flag(b);
        ++size_;
    }

    Entry Pop() {
        if (buckets_[0].empty()) {
            // The lowest bucket holding entries; bit i - 1 of full_ stands for bucket i.
            const int i = std::countr_zero(full_) + 1;
            std::vector<Entry>& from = buckets_[static_cast<size_t>(i)];
            Key least = from[0].key;
            for (const Entry& e : from) least = e.key < least ? e.key : least;
            last_ = least;
            // Every entry of bucket i now differs from the last key below bit i - 1.
            for (const Entry& e : from) {
                const int b = Bucket(e.key);
                buckets_[static_cast<size_t>(b)].push_back(e);
                full_ |= Flag(b);
            }
            from.clear();
            full_ &= ~Flag(i);
        }
        const Entry e = buckets_[0].back();
        buckets_[0].pop_back();
        --size_;
        return e;
    }

private:
    // Without a branch: whether a key equals the last one taken is as good as random in a search.
    int Bucket(Key key) const {
        const Key above = key > last_ ? static_cast<Key>(key ^ last_) : Key{0};
        return kBits - std::countl_zero(above);
    }
    // Bucket 0 is looked at directly and has no flag.
    static Key Flag(int bucket) { return bucket == 0 ? Key{0} : Key{1} << (bucket - 1); }

    std::array<std::vector<Entry>, kBits + 1> buckets_;
    Key last_ = 0;
    // One bit per bucket above 0 that holds entries.
    Key full_ = 0;
    size_t size_ = 0;
};

using RadixHeap = BasicRadixHeap<uint64_t>;

}  // namespace engine
