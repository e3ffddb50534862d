#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// 32-bit FNV-1a of the bytes: the same on every run and machine, so names can become stored ids.
constexpr int32_t StableHash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

}  // namespace engine
