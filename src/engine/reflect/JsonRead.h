#pragma once
// Reading JSON (and MessagePack) from outside: the one parse every engine reader goes through, so
// the same limits hold for scene files, data assets, saves and every module's own files.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The deepest nesting a read accepts. Much of the code over a tree (codecs, the field walker, the
// JSON library's own writer) recurses once per level, so a bound here keeps the stack safe.
inline constexpr size_t kMaxJsonDepth = 256;

// The tree of the bytes, or DecodeError: malformed text, a number out of range ("1e999"), nesting
// past kMaxJsonDepth, a container longer than the input could hold, or too large for memory.
nlohmann::json ReadJsonTree(std::span<const uint8_t> bytes, bool messagePack = false);

// The same for text; on failure the tree is "discarded" (is_discarded()) and `error`, when given,
// says why. Never throws.
nlohmann::json ParseJsonText(std::string_view text, std::string* error = nullptr);

}  // namespace engine
