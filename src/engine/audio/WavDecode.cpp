/*
 * Turns the bytes of a RIFF/WAVE file into float samples. The decoder walks the chunks once,
 * noting the format fields and where the sample data lies, and checks them only after the walk, so
 * the two chunks may come in either order. Each sample then goes through one converter that picks
 * its scaling by bit depth. The output is written only after every check has passed; a failure
 * returns false with the reason in the error text and leaves the output as it was.
 */
#include <cstring>

#include "engine/audio/AudioDecode.h"
#include "engine/base/Format.h"

namespace engine::detail {
namespace {

// Builds the value byte by byte, lowest first, so it works at unaligned addresses and on any host
// byte order. The top byte is widened to unsigned before its shift, as shifting it as an int could
// reach the sign bit.
uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

float Sample(const uint8_t* p, int bits, bool isFloat) {
    switch (bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 gives -1.0 and 255 gives about
            // 0.992.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<int16_t>(U16(p)) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that shifting back down by 8 copies
            // the sign: bytes 00 00 80 become 0x80000000, then -8388608, which scales to -1.0.
            int32_t v =
                static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >> 8;
            return v / 8388608.0f;
        }
        default: {
            uint32_t raw = U32(p);
            if (isFloat) {
                float f;
                std::memcpy(&f, &raw, sizeof f);
                return f;
            }
            // Divided as a double, since a float cannot hold every 32-bit integer exactly;
            // rounding to float happens once, at the end.
            return static_cast<float>(static_cast<int32_t>(raw) / 2147483648.0);
        }
    }
}

}  // namespace

bool DecodeWav(std::span<const uint8_t> bytes, ClipSamples& out, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const size_t declared = U32(chunk + 4);
        const size_t available = bytes.size() - pos - 8;
        // Writers that stream (and cannot seek back) leave the data size unset; take what is there.
        const size_t size = declared > available ? available : declared;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) {
                error = Format("its format chunk holds {0} bytes, needs 16", size);
                return false;
            }
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            bits = U16(chunk + 22);
            // The extensible form keeps the real format code 24 bytes into the chunk body, so at
            // least 26 bytes are needed to read it.
            if (format == kExtensible && size >= 26) format = U16(chunk + 32);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = size;
        }
        // Chunks are padded to an even length that the size field leaves out: a 5-byte body moves
        // on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    if (!haveFormat) {
        error = "it has no format chunk";
        return false;
    }
    if (!data) {
        error = "it has no data chunk";
        return false;
    }
    const bool isFloat = format == kFloat;
    if (!(format == kPcm || isFloat) || (isFloat && bits != 32) ||
        !(bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
        error = Format("its sample format {0} with {1} bits is not supported (PCM 8, 16, 24, 32 or float 32)",
                       format, bits);
        return false;
    }
    if (channels < 1 || channels > AudioClip::MaxChannels || rate < 1 || rate > AudioClip::MaxFrequency) {
        error = Format("{0} channels at {1} Hz is out of range", channels, rate);
        return false;
    }
    const size_t frameBytes = static_cast<size_t>(bits / 8) * channels;
    // The checks above keep the divisor above zero. The division drops a partial last frame: 10
    // bytes of 16-bit stereo, at 4 bytes a frame, give 2 frames and 4 samples.
    const size_t frames = dataSize / frameBytes;
    out.channels = channels;
    out.frequency = static_cast<int>(rate);
    out.data.resize(frames * channels);
    for (size_t i = 0; i < out.data.size(); ++i) out.data[i] = Sample(data + i * (bits / 8), bits, isFloat);
    return true;
}

}  // namespace engine::detail
