#pragma once
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/collections/RingQueue.h"
#include "engine/base/Log.h"

namespace Gravik {

// What a Pool can hold: a copyable, hashable handle-like value whose default value means "no item"
// (pointers, engine::Handle, std::shared_ptr). An item that reads as false is none: a borrow at the
// limit returns one, and a queued item whose object has been destroyed is forgotten.
template <typename T>
concept PoolItem = std::default_initializable<T> && std::copyable<T> && std::equality_comparable<T> &&
    requires(const T& item) {
    static_cast<bool>(item);
    { std::hash<T>{}(item) } -> std::convertible_to<std::size_t>;
};

// Reuses items instead of making and destroying them: a first-in first-out queue of free items, the
// set of borrowed ones, size limits and the owner's callbacks (all optional).
template <PoolItem T>
class Pool {
public:
    using Factory = std::function<T()>;
    using Action = std::function<void(const T&)>;

    static constexpr int Unlimited = std::numeric_limits<int>::max();

    Pool() : Pool(0, Unlimited, Unlimited) {}
    explicit Pool(int size) : Pool(size, size) {}
    Pool(int minSize, int maxSize) : Pool(minSize, maxSize, maxSize) {}
    Pool(int minSize, int maxSize, int maxQueueSize) : minSize_(minSize) {
        maxSize_ = maxSize < minSize_ ? minSize_ : maxSize;
        maxQueueSize_ = maxQueueSize > maxSize_ ? maxSize_ : maxQueueSize;
        generate_ = DefaultFactory();
    }
    Pool(const std::vector<T>& items, int maxSize) : Pool(static_cast<int>(items.size()), maxSize) {
        Init(items);
    }

    int MinSize() const { return minSize_; }
    int MaxSize() const { return maxSize_; }
    int MaxQueueSize() const { return maxQueueSize_; }
    int NumBorrowed() const { return static_cast<int>(borrowed_.size()); }
    int NumQueued() const { return static_cast<int>(queue_.size()); }
    int Size() const { return NumBorrowed() + NumQueued(); }
    bool IsEmpty() const { return queue_.empty(); }
    bool CanGenerate() const { return Size() < maxSize_; }

    std::vector<T> QueuedItems() const { return queue_.Items(); }
    std::vector<T> BorrowedItems() const { return std::vector<T>(borrowed_.begin(), borrowed_.end()); }
    std::vector<T> AllItems() const {
        std::vector<T> all = QueuedItems();
        all.insert(all.end(), borrowed_.begin(), borrowed_.end());
        return all;
    }

    Pool& SetGenerate(Factory f) { return Store(generate_, std::move(f)); }
    Pool& SetDispose(Action a) { return Store(dispose_, std::move(a)); }
    Pool& SetOnGenerateAfterInit(Action a) { return Store(onGenerateAfterInit_, std::move(a)); }
    Pool& SetOnBeforeDispose(Action a) { return Store(onBeforeDispose_, std::move(a)); }
    Pool& SetOnBorrow(Action a) { return Store(onBorrow_, std::move(a)); }
    Pool& SetOnReturn(Action a) { return Store(onReturn_, std::move(a)); }

    // Makes MinSize items ahead (onGenerateAfterInit does not run for them).
    Pool& Init() {
        if (!BeginInit()) return *this;
        for (int i = 0; i < minSize_; ++i) {
            T item = Generate();
            if (item) queue_.push_back(std::move(item));
        }
        return *this;
    }

    // Takes the given items as the free queue; their count becomes MinSize.
    Pool& Init(const std::vector<T>& items) {
        if (!BeginInit()) return *this;
        minSize_ = static_cast<int>(items.size());
        if (maxSize_ < minSize_) maxSize_ = minSize_;
        if (maxQueueSize_ > maxSize_) maxQueueSize_ = maxSize_;
        for (const T& item : items) queue_.push_back(item);
        return *this;
    }

    // The oldest free item, else a new one while the limit allows; none at the limit (no callback).
    T Borrow() {
        if (!init_) Init();
        ForgetDestroyedFront();
        T item;
        if (queue_.empty()) {
            if (!CanGenerate()) return T{};
            item = Generate();
            if (!item) return T{};
            Run(onGenerateAfterInit_, item);
        } else {
            item = std::move(queue_.front());
            queue_.pop_front();
        }
        borrowed_.push_back(item);
        Run(onBorrow_, item);
        return item;
    }

    // Up to `amount` items, stopping at the first borrow that gives none.
    std::vector<T> Borrow(int amount) {
        std::vector<T> items;
        for (int i = 0; i < amount; ++i) {
            T item = Borrow();
            if (!item) break;
            items.push_back(std::move(item));
        }
        return items;
    }

    // Gives items back in argument order. An item not borrowed from this pool throws
    // std::invalid_argument; the items before it stay returned, the rest are left as they are.
    template <typename... Items>
    requires(sizeof...(Items) > 0 &&
             (std::convertible_to<const Items&, T> && ...)) void Return(const Items&... items) {
        (ReturnOne(items), ...);
    }

    void ReturnAll() {
        for (const T& item : BorrowedItems()) ReturnOne(item);
    }

    // The next free item without taking it, made when none is free; neither initialises the pool
    // nor checks MaxSize.
    T Peek() {
        ForgetDestroyedFront();
        if (queue_.empty()) {
            T item = Generate();
            if (!item) return T{};
            queue_.push_back(item);
            Run(onGenerateAfterInit_, item);
        }
        return queue_.front();
    }

    // Disposes every item (free ones first) and makes the pool uninitialised again; limits and
    // callbacks stay, so the next Borrow makes MinSize items anew.
    void Dispose() {
        std::vector<T> queued = queue_.Items();
        std::vector<T> borrowed = std::move(borrowed_);
        queue_.clear();
        borrowed_.clear();
        init_ = false;
        for (const T& item : queued) DisposeItem(item);
        for (const T& item : borrowed) DisposeItem(item);
    }

private:
    template <typename U>
    struct IsSharedPtr : std::false_type {};
    template <typename U>
    struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

    static Factory DefaultFactory() {
        if constexpr (IsSharedPtr<T>::value) {
            using U = typename T::element_type;
            if constexpr (std::is_default_constructible_v<U> && !std::is_abstract_v<U>) {
                return [] { return std::make_shared<U>(); };
            }
        }
        // Nothing else can be made without knowing who owns it: the factory yields no item.
        return [] { return T{}; };
    }

    template <typename F>
    Pool& Store(F& slot, F value) {
        slot = std::move(value);
        return *this;
    }

    static void Run(const Action& action, const T& item) {
        if (action) action(item);
    }

    bool BeginInit() {
        if (init_) {
            engine::Log::Warning("Pool already initialized.");
            return false;
        }
        init_ = true;
        return true;
    }

    T Generate() {
        T item = generate_ ? generate_() : T{};
        if (!item) engine::Log::Warning("Pool could not generate an item: its factory gave none.");
        return item;
    }

    // A free item whose object was destroyed while it waited counts as gone.
    void ForgetDestroyedFront() {
        while (!queue_.empty() && !queue_.front()) queue_.pop_front();
    }

    void ReturnOne(const T& item) {
        auto lent = std::find(borrowed_.begin(), borrowed_.end(), item);
        if (lent == borrowed_.end())
            throw std::invalid_argument("This item did not get borrowed from this pool.");
        borrowed_.erase(lent);
        if (NumQueued() == maxQueueSize_) {
            DisposeItem(item);
            return;
        }
        Run(onReturn_, item);
        queue_.push_back(item);
    }

    void DisposeItem(const T& item) {
        Run(onBeforeDispose_, item);
        Run(dispose_, item);
    }

    int minSize_ = 0;
    int maxSize_ = Unlimited;
    int maxQueueSize_ = Unlimited;
    Factory generate_;
    Action dispose_;
    Action onGenerateAfterInit_;
    Action onBeforeDispose_;
    Action onBorrow_;
    Action onReturn_;
    RingQueue<T> queue_;
    // In borrowing order, so walks over the lent items (disposal) never follow a hash table's.
    std::vector<T> borrowed_;
    bool init_ = false;
};

}  // namespace Gravik
