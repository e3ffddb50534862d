#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

// Decoded samples, interleaved, in -1..1. Never changed once made: the output reads them on its
// own thread, so a clip whose data changes gets a new block.
struct ClipSamples {
    int channels = 1;
    int frequency = 44100;
    std::vector<float> data;
    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(data.size()) / channels : 0; }
};

// A sound: WAV (8, 16, 24 or 32-bit PCM, 32-bit float) or Ogg Vorbis, decoded whole on load.
// Clips loaded through Resources belong to its cache; one made in memory owns itself.
class AudioClip : public Asset {
public:
    static constexpr int MaxChannels = 8;
    static constexpr int MaxFrequency = 384000;

    AudioClip() = default;
    // A silent clip made in memory. Null, with a log line, for a size, channel count or
    // frequency out of range.
    static AudioClip* Create(std::string name, int lengthSamples, int channels, int frequency);

    // Reads a content file; none after one log line naming the file and what is wrong with it.
    static std::unique_ptr<AudioClip> Load(const std::filesystem::path& file);
    // Decodes file bytes ("wav" or "ogg" by content, not name); none with `error` set.
    static std::unique_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, std::string& error);

    float length() const;
    // Sample frames per channel.
    int samples() const { return static_cast<int>(data_->frames()); }
    int channels() const { return data_->channels; }
    int frequency() const { return data_->frequency; }

    // Interleaved samples from the frame offset on; false (with a log line) when they do not fit.
    bool GetData(std::span<float> out, int offsetSamples) const;
    bool SetData(std::span<const float> in, int offsetSamples);

    // The block the output plays (engine use).
    const std::shared_ptr<const ClipSamples>& sampleBlock() const { return data_; }

private:
    explicit AudioClip(std::shared_ptr<const ClipSamples> data) : data_(std::move(data)) {}
    bool CheckRange(size_t count, int offsetSamples, const char* what) const;

    std::shared_ptr<const ClipSamples> data_ = std::make_shared<ClipSamples>();
};

}  // namespace engine
