#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace Gravik {

// A first-in, first-out queue over one ring of slots that it keeps: once it has held its most, taking
// from the front and giving to the back allocate nothing (a double-ended queue frees and makes a
// block every few dozen turns). A slot taken from is reset to T{}, so it holds nothing alive.
template <typename T>
class RingQueue {
public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }

    T& front() { return slots_[head_]; }
    const T& front() const { return slots_[head_]; }

    void push_back(T item) {
        if (count_ == slots_.size()) Grow();
        slots_[(head_ + count_) % slots_.size()] = std::move(item);
        ++count_;
    }
    void pop_front() {
        slots_[head_] = T{};
        head_ = (head_ + 1) % slots_.size();
        --count_;
    }
    // Empties it, keeping its room.
    void clear() {
        while (!empty()) pop_front();
        head_ = 0;
    }

    // The items, front first.
    std::vector<T> Items() const {
        std::vector<T> items;
        items.reserve(count_);
        for (std::size_t i = 0; i < count_; ++i) items.push_back(slots_[(head_ + i) % slots_.size()]);
        return items;
    }

private:
    void Grow() {
        std::vector<T> grown(slots_.empty() ? 8 : slots_.size() * 2);
        for (std::size_t i = 0; i < count_; ++i) grown[i] = std::move(slots_[(head_ + i) % slots_.size()]);
        slots_ = std::move(grown);
        head_ = 0;
    }

    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace Gravik
