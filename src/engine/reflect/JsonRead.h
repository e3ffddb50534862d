#pragma once
// Reading JSON (and MessagePack) from outside: the one parse every engine reader goes through, so
// the same limits hold for scene files, data assets, saves and every module's own files.
#include <cstddef>
#include <cstdint>
#include <optional>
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

// Where a read of damaged bytes stopped, and what it left out.
struct JsonCut {
    std::string error;  // why reading stopped
    size_t offset = 0;  // the byte it stopped at
    std::string path;   // the value being read there, as "Field[2][1]"
};

// What could be read of bytes that end early or break off: every value read whole before the
// damage. A list keeps its whole elements and the element being read is left out, so a list of
// records or of [key, value] pairs never holds a half one; a map or record keeps its whole
// entries. `cut` says where and why when the bytes were not whole. Never throws.
nlohmann::json ReadJsonTreePrefix(std::span<const uint8_t> bytes, bool messagePack,
                                  std::optional<JsonCut>& cut);

// The same for text; on failure the tree is "discarded" (is_discarded()) and `error`, when given,
// says why. Never throws.
nlohmann::json ParseJsonText(std::string_view text, std::string* error = nullptr);

}  // namespace engine
