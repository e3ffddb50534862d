#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/collections/Exceptions.h"

namespace Gravik {

// A three-way comparison held as an object: queues compare comparers by identity, as merging two
// queues is only allowed when they share one.
template <typename T>
class Comparer {
public:
    using Function = std::function<int(const T&, const T&)>;

    explicit Comparer(Function compare) : compare_(std::move(compare)) {}
    int Compare(const T& a, const T& b) const { return compare_(a, b); }

    // The one default comparer of T, by its own ordering.
    static std::shared_ptr<const Comparer> Default() {
        static const std::shared_ptr<const Comparer> instance = std::make_shared<const Comparer>(
            [](const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); });
        return instance;
    }
    static std::shared_ptr<const Comparer> Create(Function compare) {
        return std::make_shared<const Comparer>(std::move(compare));
    }

private:
    Function compare_;
};

// A binary min-heap of (priority, value) pairs: the pair whose priority the comparer ranks lowest
// is at the root. Pairs of equal priority leave in an order fixed by the insertions alone.
template <typename TPriority, typename TValue>
class PriorityQueue {
public:
    using Pair = std::pair<TPriority, TValue>;
    using ComparerPtr = std::shared_ptr<const Comparer<TPriority>>;
    using const_iterator = typename std::vector<Pair>::const_iterator;

    PriorityQueue() : PriorityQueue(Comparer<TPriority>::Default()) {}
    explicit PriorityQueue(int capacity) : PriorityQueue(capacity, Comparer<TPriority>::Default()) {}
    explicit PriorityQueue(ComparerPtr comparer) : _comparer(Required(std::move(comparer))) {}
    PriorityQueue(int capacity, ComparerPtr comparer) : _comparer(Required(std::move(comparer))) {
        if (capacity > 0) _baseHeap.reserve(static_cast<size_t>(capacity));
    }
    explicit PriorityQueue(std::vector<Pair> data)
        : PriorityQueue(std::move(data), Comparer<TPriority>::Default()) {}
    PriorityQueue(std::vector<Pair> data, ComparerPtr comparer)
        : _baseHeap(std::move(data)), _comparer(Required(std::move(comparer))) {
        BuildHeap();
    }

    void Enqueue(TPriority priority, TValue value) { Insert(std::move(priority), std::move(value)); }
    void Add(const Pair& item) { Enqueue(item.first, item.second); }
    template <typename Range>
    void AddRange(const Range& items) {
        for (const auto& item : items) Add(item);
    }

    // Throws InvalidOperationException "Priority queue is empty" on an empty queue.
    Pair Dequeue() {
        Pair root = Peek();
        DeleteRoot();
        return root;
    }
    TValue DequeueValue() { return Dequeue().second; }
    const Pair& Peek() const {
        if (IsEmpty()) throw InvalidOperationException("Priority queue is empty");
        return _baseHeap.front();
    }
    const TValue& PeekValue() const { return Peek().second; }

    bool IsEmpty() const { return _baseHeap.empty(); }
    int Count() const { return static_cast<int>(_baseHeap.size()); }
    bool IsReadOnly() const { return false; }
    void Clear() { _baseHeap.clear(); }

    bool Contains(const Pair& item) const { return IndexOf(item) >= 0; }
    // Copies the pairs in heap order into `array` from `arrayIndex` on; throws std::out_of_range
    // when they do not fit.
    void CopyTo(std::span<Pair> array, size_t arrayIndex) const {
        if (arrayIndex > array.size() || array.size() - arrayIndex < _baseHeap.size())
            throw std::out_of_range("arrayIndex: the pairs do not fit into the array from this index");
        std::copy(_baseHeap.begin(), _baseHeap.end(),
                  array.begin() + static_cast<std::ptrdiff_t>(arrayIndex));
    }
    // Removes the first pair equal to `item` in heap order; false when none is held.
    bool Remove(const Pair& item) {
        int pos = IndexOf(item);
        if (pos < 0) return false;
        int last = Count() - 1;
        if (pos == last) {
            _baseHeap.pop_back();
            return true;
        }
        _baseHeap[static_cast<size_t>(pos)] = std::move(_baseHeap.back());
        _baseHeap.pop_back();
        if (HeapifyFromEndToBeginning(pos) == pos) HeapifyFromBeginningToEnd(pos);
        return true;
    }

    // Walks the pairs in heap order, not in priority order.
    const_iterator begin() const { return _baseHeap.begin(); }
    const_iterator end() const { return _baseHeap.end(); }

    const ComparerPtr& GetComparer() const { return _comparer; }

    // The pairs of both queues in a new queue; throws InvalidOperationException unless the two
    // share one comparer object (comparers that merely order alike are not enough).
    static PriorityQueue MergeQueues(const PriorityQueue& pq1, const PriorityQueue& pq2) {
        if (pq1._comparer != pq2._comparer)
            throw InvalidOperationException("Priority queues to be merged must have equal comparers");
        return MergeQueues(pq1, pq2, pq1._comparer);
    }
    static PriorityQueue MergeQueues(const PriorityQueue& pq1, const PriorityQueue& pq2,
                                     ComparerPtr comparer) {
        std::vector<Pair> data;
        data.reserve(pq1._baseHeap.size() + pq2._baseHeap.size());
        data.insert(data.end(), pq1._baseHeap.begin(), pq1._baseHeap.end());
        data.insert(data.end(), pq2._baseHeap.begin(), pq2._baseHeap.end());
        return PriorityQueue(std::move(data), std::move(comparer));
    }

private:
    static ComparerPtr Required(ComparerPtr comparer) {
        if (!comparer) throw std::invalid_argument("comparer");
        return comparer;
    }

    int Compare(int a, int b) const {
        return _comparer->Compare(_baseHeap[static_cast<size_t>(a)].first,
                                  _baseHeap[static_cast<size_t>(b)].first);
    }

    int IndexOf(const Pair& item) const {
        for (size_t i = 0; i < _baseHeap.size(); ++i)
            if (_baseHeap[i] == item) return static_cast<int>(i);
        return -1;
    }

    void BuildHeap() {
        if (_baseHeap.size() < 2) return;
        for (int pos = Count() / 2 - 1; pos >= 0; --pos) HeapifyFromBeginningToEnd(pos);
    }

    void Insert(TPriority priority, TValue value) {
        _baseHeap.emplace_back(std::move(priority), std::move(value));
        HeapifyFromEndToBeginning(Count() - 1);
    }

    void ExchangeElements(int a, int b) {
        std::swap(_baseHeap[static_cast<size_t>(a)], _baseHeap[static_cast<size_t>(b)]);
    }

    // Sift up; returns the final position (-1 for a position outside the heap).
    int HeapifyFromEndToBeginning(int pos) {
        if (pos >= Count()) return -1;
        while (pos > 0) {
            int parent = (pos - 1) / 2;
            if (Compare(parent, pos) <= 0) break;
            ExchangeElements(parent, pos);
            pos = parent;
        }
        return pos;
    }

    // Sift down; on ties the parent stays and the left child wins over an equal right one.
    void HeapifyFromBeginningToEnd(int pos) {
        if (pos >= Count()) return;
        while (true) {
            int smallest = pos;
            int left = 2 * pos + 1;
            int right = 2 * pos + 2;
            if (left < Count() && Compare(smallest, left) > 0) smallest = left;
            if (right < Count() && Compare(smallest, right) > 0) smallest = right;
            if (smallest == pos) break;
            ExchangeElements(smallest, pos);
            pos = smallest;
        }
    }

    void DeleteRoot() {
        if (_baseHeap.size() <= 1) {
            _baseHeap.clear();
            return;
        }
        _baseHeap.front() = std::move(_baseHeap.back());
        _baseHeap.pop_back();
        HeapifyFromBeginningToEnd(0);
    }

    std::vector<Pair> _baseHeap;
    ComparerPtr _comparer;
};

}  // namespace Gravik
