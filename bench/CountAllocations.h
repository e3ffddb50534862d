#pragma once
// Replaces the program's global operator new with one that counts, so a benchmark can report the
// heap allocations of its timed part ("allocs/frame"). Include it in one source of a program
// only: it defines the replacement operators.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<int64_t> allocations{0};

// Allocations made since the program started.
inline int64_t Allocations() {
    return allocations.load(std::memory_order_relaxed);
}

}  // namespace bench

void* operator new(std::size_t size) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// The library's temporary buffers (a stable sort's) come from the non-throwing form: it must
// pair with the delete above, or a sanitizer build sees its own allocation freed by free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
