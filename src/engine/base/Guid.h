#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A 128-bit identifier, written as 32 hex digits in the usual 8-4-4-4-12 grouping, bytes in order.
class Guid {
public:
    using Bytes = std::array<uint8_t, 16>;

    constexpr Guid() = default;  // The empty GUID.
    constexpr explicit Guid(const Bytes& bytes) : bytes_(bytes) {}

    // A random (version 4) GUID from the system's entropy source; after SeedForRun, from the seed.
    static Guid NewGuid();
    // Makes this thread's new ids follow the seed, so that a run given a seed (gravik --seed) makes
    // the same ids in the same order every time. Runs that share a data folder and a seed make
    // the same ids too: a seed is for repeatable runs, never for play that saves.
    static void SeedForRun(uint64_t seed);
    static constexpr Guid Empty() { return Guid(); }

    bool IsEmpty() const { return *this == Empty(); }
    const Bytes& bytes() const { return bytes_; }

    // "D" (default): 36 lower-case characters with hyphens; "N": 32 hex digits. Any other format
    // logs a warning and gives the "D" form.
    std::string ToString(std::string_view format = "D") const;

    // Accepts the "D" and "N" forms in either case. Parse throws std::invalid_argument on bad
    // text; TryParse returns nothing.
    static Guid Parse(std::string_view text);
    static std::optional<Guid> TryParse(std::string_view text);

    friend constexpr bool operator==(const Guid& a, const Guid& b) { return a.bytes_ == b.bytes_; }
    friend constexpr bool operator!=(const Guid& a, const Guid& b) { return !(a == b); }
    friend constexpr bool operator<(const Guid& a, const Guid& b) { return a.bytes_ < b.bytes_; }

private:
    Bytes bytes_{};
};

}  // namespace engine

template <>
struct std::hash<engine::Guid> {
    size_t operator()(const engine::Guid& g) const noexcept {
        uint64_t h = 1469598103934665603ull;
        for (uint8_t b : g.bytes()) h = (h ^ b) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};
