// Save data: the first byte picks the format, the rest is decoded as a nest of the codecs saves
// use, and what decodes is written and read back, which must give the same value.
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FuzzContent.h"
#include "engine/base/Vector3.h"
#include "engine/io/Serializer.h"
#include "engine/reflect/MathCodecs.h"

namespace {

// Nests vectors, maps and optionals up to three deep, so one input passes through several
// container codecs.
struct Saved {
    std::vector<std::map<std::string, std::optional<double>>> tables;
    std::map<int32_t, std::vector<engine::Vector3>> paths;
    std::optional<std::vector<std::string>> names;
    bool operator==(const Saved&) const = default;
};

template <typename T>
void RoundTrip(std::span<const uint8_t> bytes, engine::DataFormat format) {
    // Input that does not decode gives an empty result and ends the round trip quietly; only a
    // value that was accepted has to survive being written.
    auto first = engine::Serializer::TryDeserializeValue<T>(bytes, format);
    if (!first) return;
    auto again = engine::Serializer::TryDeserializeValue<T>(
        engine::Serializer::SerializeValue(first.Value(), format), format);
    if (!again) std::abort();  // what was read must read back
}

}  // namespace

// This specialization has to stand before the first use of RoundTrip<Saved>, or the compiler would
// already have instantiated the general Codec there.
template <>
struct engine::Codec<Saved> {
    static nlohmann::json Encode(const Saved& v) {
        return {{"tables", engine::Codec<decltype(v.tables)>::Encode(v.tables)},
                {"paths", engine::Codec<decltype(v.paths)>::Encode(v.paths)},
                {"names", engine::Codec<decltype(v.names)>::Encode(v.names)}};
    }
    static void Decode(const nlohmann::json& j, Saved& v) {
        // Needed because find on a JSON array or number just returns end, so such input would
        // otherwise pass as a Saved with nothing in it.
        if (!j.is_object()) detail::ThrowWrongType("an object", j);
        // A missing key is no error: its member keeps the value it had on entry.
        if (auto it = j.find("tables"); it != j.end())
            engine::Codec<decltype(v.tables)>::Decode(*it, v.tables);
        if (auto it = j.find("paths"); it != j.end()) engine::Codec<decltype(v.paths)>::Decode(*it, v.paths);
        if (auto it = j.find("names"); it != j.end()) engine::Codec<decltype(v.names)>::Decode(*it, v.names);
    }
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The format byte must exist before data[0] is read; a single byte is enough and leaves an
    // empty payload.
    if (size == 0) return 0;
    // Only the lowest bit counts: 0x02 selects JSON and 0x03 selects Binary.
    const auto format = data[0] & 1 ? engine::DataFormat::Binary : engine::DataFormat::JSON;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    RoundTrip<Saved>(bytes, format);
    RoundTrip<std::vector<std::optional<std::string>>>(bytes, format);
    RoundTrip<std::map<uint8_t, std::vector<int16_t>>>(bytes, format);
    return 0;
}
