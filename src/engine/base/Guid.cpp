/*
 * Creates, prints and reads 16-byte ids. Each thread draws its random words from its own source,
 * which SeedForRun switches from system entropy to a repeatable generator, so it has to run on the
 * thread that makes the ids and before the first of them. ToString and TryParse share one byte
 * order and the same hyphen places, so either printed form reads back to the same value.
 */
#include "engine/base/Guid.h"

#include <random>

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr char kHex[] = "0123456789abcdef";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct IdSource {
    std::random_device entropy;
    std::mt19937_64 seeded;
    bool useSeed = false;
    uint32_t Next() { return useSeed ? static_cast<uint32_t>(seeded() >> 32) : entropy(); }
};

IdSource& Source() {
    thread_local IdSource source;
    return source;
}

}  // namespace

void Guid::SeedForRun(uint64_t seed) {
    // Seeding again with the same number restarts the same sequence of ids.
    Source().seeded.seed(seed ^ 0x6a09e667f3bcc909ull);
    Source().useSeed = true;
}

Guid Guid::NewGuid() {
    IdSource& source = Source();
    Bytes bytes;
    uint32_t word = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // One word fills four bytes, lowest byte first: 0x11223344 gives 44 33 22 11.
        if (i % 4 == 0) word = source.Next();
        bytes[i] = static_cast<uint8_t>(word >> (8 * (i % 4)));
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(bytes);
}

std::string Guid::ToString(std::string_view format) const {
    bool hyphens = true;
    if (format == "N" || format == "n") {
        hyphens = false;
    } else if (format != "D" && format != "d" && !format.empty()) {
        Log::Warning(Format("Guid: unknown format \"{0}\", using \"D\"", format));
    }
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes_.size(); ++i) {
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) text += '-';
        text += kHex[bytes_[i] >> 4];
        text += kHex[bytes_[i] & 0x0F];
    }
    return text;
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    bool hyphens;
    // The length check keeps the unchecked indexing below in bounds: 16 bytes take 32 digits, and
    // four hyphens make 36.
    if (text.size() == 36)
        hyphens = true;
    else if (text.size() == 32)
        hyphens = false;
    else
        return std::nullopt;
    Bytes bytes;
    size_t pos = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) {
            if (text[pos] != '-') return std::nullopt;
            ++pos;
        }
        int high = HexValue(text[pos]);
        int low = HexValue(text[pos + 1]);
        // HexValue's -1 must be caught before the shift below builds a byte from it.
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
        pos += 2;
    }
    return Guid(bytes);
}

Guid Guid::Parse(std::string_view text) {
    if (auto guid = TryParse(text)) return *guid;
    throw std::invalid_argument(Format("not a GUID: \"{0}\"", text));
}

}  // namespace engine
