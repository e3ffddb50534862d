/*
 * Decodes a complete Ogg Vorbis file held in memory into interleaved float samples. DecodeOgg
 * gives vorbisfile a Memory cursor through the Read, Seek and Tell callbacks, checks the channel
 * count and rate, then appends decoded frames until the stream ends. A failure returns false with
 * a phrase in `error`, and `out` may by then hold part of the clip.
 */
#include <vorbis/vorbisfile.h>

#include <cstring>

#include "engine/audio/AudioDecode.h"
#include "engine/base/Format.h"

namespace engine::detail {
namespace {

struct Memory {
    std::span<const uint8_t> bytes;
    // Stays within 0..bytes.size(): Read clamps and Seek refuses, so the subtraction in Read
    // cannot wrap.
    size_t pos = 0;
};

size_t Read(void* dst, size_t size, size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    const size_t want = size * count;
    const size_t n = std::min(want, m->bytes.size() - m->pos);
    std::memcpy(dst, m->bytes.data() + m->pos, n);
    m->pos += n;
    return size ? n / size : 0;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                                            : static_cast<ogg_int64_t>(m->bytes.size());
    ogg_int64_t to = base + offset;
    // The end itself is a valid target, because vorbisfile seeks there to learn the length.
    if (to < 0 || to > static_cast<ogg_int64_t>(m->bytes.size())) return -1;
    m->pos = static_cast<size_t>(to);
    return 0;
}

long Tell(void* source) {
    return static_cast<long>(static_cast<Memory*>(source)->pos);
}

// A clip longer than this is refused rather than filling memory (ten minutes of 48 kHz stereo).
constexpr int64_t kMaxFrames = 48000LL * 600;

}  // namespace

bool DecodeOgg(std::span<const uint8_t> bytes, ClipSamples& out, std::string& error) {
    Memory memory{bytes};
    OggVorbis_File file;
    // No close callback: the bytes belong to the caller.
    const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis stream";
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > AudioClip::MaxChannels || info->rate < 1 ||
        info->rate > AudioClip::MaxFrequency) {
        error = "its stream has no usable channel count or rate";
        ov_clear(&file);
        return false;
    }
    out.channels = info->channels;
    out.frequency = static_cast<int>(info->rate);
    out.data.clear();
    // Used just to reserve room; the real limit is checked as frames arrive.
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    if (total > 0 && total <= kMaxFrames) out.data.reserve(static_cast<size_t>(total) * out.channels);
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        if (frames == 0) break;
        if (frames < 0) {
            error = "its stream is damaged";
            ov_clear(&file);
            return false;
        }
        const vorbis_info* now = ov_info(&file, section);
        if (!now || now->channels != out.channels) {
            error = "its chained streams change the channel count";
            ov_clear(&file);
            return false;
        }
        // Values divided by channels give frames: 57,600,000 stereo values are 28,800,000 frames,
        // the limit, so one more frame is refused.
        if (static_cast<int64_t>(out.data.size()) / out.channels + frames > kMaxFrames) {
            error = "it is longer than ten minutes";
            ov_clear(&file);
            return false;
        }
        // The decoder gives one array per channel; stereo is stored as L0 R0 L1 R1.
        for (long f = 0; f < frames; ++f)
            for (int c = 0; c < out.channels; ++c) out.data.push_back(pcm[c][f]);
    }
    ov_clear(&file);
    return true;
}

}  // namespace engine::detail
