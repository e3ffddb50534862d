#pragma once
#include <atomic>
#include <memory>
#include <mutex>

namespace Gravik {

// A plain object made on first use, one per concrete type T (which derives from BaseSingleton<T>).
// Concurrent first calls create exactly one object; a constructor that throws stores nothing.
template <typename T>
class BaseSingleton {
public:
    static T& Instance() {
        std::lock_guard<std::mutex> lock(padlock);
        if (!instance) {
            owner = std::make_unique<T>();
            instance.store(owner.get(), std::memory_order_release);
        }
        return *instance.load(std::memory_order_relaxed);
    }

    // Never creates the object and takes no lock.
    static bool IsInitialized() { return instance.load(std::memory_order_acquire) != nullptr; }

protected:
    BaseSingleton() = default;

private:
    static inline std::mutex padlock;
    static inline std::atomic<T*> instance{nullptr};
    static inline std::unique_ptr<T> owner;
};

}  // namespace Gravik
