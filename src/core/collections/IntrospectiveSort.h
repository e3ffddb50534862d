#pragma once
#include <bit>
#include <cstddef>
#include <span>
#include <utility>

namespace Gravik {

// The platform's unstable introspective sort, for lists whose order of equal entries is part of
// the game's behaviour. `compare(a, b)` answers below 0, 0 or above 0. Runs of up to 16 entries are
// finished directly: 2 swap only when the first is greater, 3 are compare-and-swapped in the pairs
// (1, 2), (1, 3), (2, 3), 4 to 16 are insertion-sorted (stable); longer runs are split by a
// median-of-three quick sort, with a heap sort where the splitting gets too deep.
template <typename T, typename Compare>
class IntrospectiveSort {
public:
    static constexpr std::ptrdiff_t kInsertionSortSize = 16;

    static void Sort(std::span<T> items, Compare compare) {
        if (items.size() < 2) return;
        IntrospectiveSort sorter(items, compare);
        const int depthLimit = 2 * (std::bit_width(items.size()));
        sorter.Run(0, static_cast<std::ptrdiff_t>(items.size()) - 1, depthLimit);
    }

private:
    IntrospectiveSort(std::span<T> items, Compare& compare) : a_(items), compare_(compare) {}

    void SwapIfGreater(std::ptrdiff_t i, std::ptrdiff_t j) {
        if (i != j && compare_(a_[i], a_[j]) > 0) std::swap(a_[i], a_[j]);
    }

    void Run(std::ptrdiff_t lo, std::ptrdiff_t hi, int depthLimit) {
        while (hi > lo) {
            const std::ptrdiff_t size = hi - lo + 1;
            if (size <= kInsertionSortSize) {
                if (size == 2) {
                    SwapIfGreater(lo, hi);
                } else if (size == 3) {
                    SwapIfGreater(lo, hi - 1);
                    SwapIfGreater(lo, hi);
                    SwapIfGreater(hi - 1, hi);
                } else {
                    InsertionSort(lo, hi);
                }
                return;
            }
            if (depthLimit == 0) {
                HeapSort(lo, hi);
                return;
            }
            --depthLimit;
            const std::ptrdiff_t p = PickPivotAndPartition(lo, hi);
            Run(p + 1, hi, depthLimit);
            hi = p - 1;
        }
    }

    std::ptrdiff_t PickPivotAndPartition(std::ptrdiff_t lo, std::ptrdiff_t hi) {
        const std::ptrdiff_t mid = lo + (hi - lo) / 2;
        SwapIfGreater(lo, mid);
        SwapIfGreater(lo, hi);
        SwapIfGreater(mid, hi);
        T pivot = a_[mid];
        std::swap(a_[mid], a_[hi - 1]);
        std::ptrdiff_t left = lo;
        std::ptrdiff_t right = hi - 1;
        while (left < right) {
            while (compare_(a_[++left], pivot) < 0) {
            }
            while (compare_(pivot, a_[--right]) < 0) {
            }
            if (left >= right) break;
            std::swap(a_[left], a_[right]);
        }
        if (left != hi - 1) std::swap(a_[left], a_[hi - 1]);
        return left;
    }

    void InsertionSort(std::ptrdiff_t lo, std::ptrdiff_t hi) {
        for (std::ptrdiff_t i = lo; i < hi; ++i) {
            std::ptrdiff_t j = i;
            T t = a_[i + 1];
            while (j >= lo && compare_(t, a_[j]) < 0) {
                a_[j + 1] = a_[j];
                --j;
            }
            a_[j + 1] = t;
        }
    }

    void HeapSort(std::ptrdiff_t lo, std::ptrdiff_t hi) {
        const std::ptrdiff_t n = hi - lo + 1;
        for (std::ptrdiff_t i = n / 2; i >= 1; --i) DownHeap(i, n, lo);
        for (std::ptrdiff_t i = n; i > 1; --i) {
            std::swap(a_[lo], a_[lo + i - 1]);
            DownHeap(1, i - 1, lo);
        }
    }

    void DownHeap(std::ptrdiff_t i, std::ptrdiff_t n, std::ptrdiff_t lo) {
        T d = a_[lo + i - 1];
        while (i <= n / 2) {
            std::ptrdiff_t child = 2 * i;
            if (child < n && compare_(a_[lo + child - 1], a_[lo + child]) < 0) ++child;
            if (!(compare_(d, a_[lo + child - 1]) < 0)) break;
            a_[lo + i - 1] = a_[lo + child - 1];
            i = child;
        }
        a_[lo + i - 1] = d;
    }

    std::span<T> a_;
    Compare& compare_;
};

// Sorts in place with the introspective sort above.
template <typename T, typename Compare>
void IntroSort(std::span<T> items, Compare compare) {
    IntrospectiveSort<T, Compare>::Sort(items, compare);
}

}  // namespace Gravik
