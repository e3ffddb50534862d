/*
 * Turns text into its MD5 digest written as hex. The text is decoded, reduced to one byte per
 * character and padded to whole 64-byte blocks; each block is then mixed into four 32-bit words
 * that carry over to the next. The public method prepares the bytes and formats the digest, while
 * the helpers above it do the arithmetic and keep no state between calls.
 */
#include "core/values/MD5X.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/values/UnicodeText.h"

namespace Gravik {

namespace {

constexpr std::array<uint32_t, 64> kSines = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Every entry lies between 4 and 23, so both shifts in RotateLeft stay below 32.
constexpr std::array<int, 64> kShifts = {
    7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
    14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
    4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21,
};

uint32_t RotateLeft(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

std::array<uint8_t, 16> Digest(std::vector<uint8_t> message) {
    // Taken before padding, because the trailer holds the length of the text alone.
    uint64_t bitLength = static_cast<uint64_t>(message.size()) * 8;
    // Added even when the text ends on a block boundary. 56 bytes become 57 here, zeros run to
    // 120, and the length fills up 128.
    message.push_back(0x80);
    while (message.size() % 64 != 56) message.push_back(0);
    for (int i = 0; i < 8; ++i) message.push_back(static_cast<uint8_t>(bitLength >> (8 * i)));

    uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    for (size_t block = 0; block < message.size(); block += 64) {
        uint32_t words[16];
        for (int i = 0; i < 16; ++i) {
            const uint8_t* p = &message[block + 4 * i];
            // Built low byte first by shifts, so the result does not depend on the machine's byte
            // order.
            words[i] = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
        }
        uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        for (int i = 0; i < 64; ++i) {
            uint32_t f;
            int g;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                // Round 16 reads word 1 and round 17 word 6; sixteen rounds visit each word once.
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            uint32_t next = d;
            d = c;
            c = b;
            // Needs the old a, so a is replaced only afterwards; unsigned sums wrap at 32 bits.
            b = b + RotateLeft(a + f + kSines[i] + words[g], kShifts[i]);
            a = next;
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
    }
    std::array<uint8_t, 16> digest{};
    // Byte 5, for example, is bits 8 to 15 of state[1].
    for (int i = 0; i < 16; ++i) digest[i] = static_cast<uint8_t>(state[i / 4] >> (8 * (i % 4)));
    return digest;
}

}  // namespace

std::string MD5X::CalculateMD5Hash(std::string_view input) {
    std::vector<uint8_t> bytes;
    // A two-byte UTF-8 letter adds a single '?'.
    for (char32_t c : UnicodeText::Decode(input)) bytes.push_back(c < 0x80 ? static_cast<uint8_t>(c) : '?');
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : Digest(std::move(bytes))) {
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

}  // namespace Gravik
