/*
 * Turns WAV or Ogg bytes, or a requested size, into a shared block of float samples, and registers
 * a loader so that Resources can find clips by path. A request by path runs from ClipFile to Load,
 * which reads the bytes and hands them to Decode. The clip holds its block as const: SetData swaps
 * in a changed copy, so whoever shares the old block keeps reading unchanged samples. Both data
 * accessors pass CheckRange before they touch memory.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>

#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioDecode.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

AudioClip* AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    // A length of zero is accepted and gives an empty clip; only a negative one is refused.
    if (lengthSamples < 0 || channels < 1 || channels > MaxChannels || frequency < 1 ||
        frequency > MaxFrequency) {
        Log::Error(
            Format("AUDIO: AudioClip::Create '{0}': {1} frames of {2} channels at {3} Hz is out of range",
                   name, lengthSamples, channels, frequency));
        return nullptr;
    }
    auto block = std::make_shared<ClipSamples>();
    block->channels = channels;
    block->frequency = frequency;
    // Widened before the multiply, so the product is not formed in int: 400,000,000 frames of 8
    // channels are 3.2 billion samples.
    block->data.assign(static_cast<size_t>(lengthSamples) * channels, 0.0f);
    auto* clip = new AudioClip(std::move(block));
    clip->SetName(std::move(name));
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Decode(std::span<const uint8_t> bytes, std::string& error) {
    auto block = std::make_shared<ClipSamples>();
    // The size test comes first so that memcmp never reads past a shorter input. Whatever lacks
    // the Ogg mark goes to the WAV decoder, which then supplies the error text.
    const bool isOgg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    const bool ok = isOgg ? detail::DecodeOgg(bytes, *block, error) : detail::DecodeWav(bytes, *block, error);
    if (!ok) return nullptr;
    return std::unique_ptr<AudioClip>(new AudioClip(std::move(block)));
}

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    auto bytes = Files::ReadAllBytes(file);
    if (!bytes) {
        Log::Error(Format("AUDIO: {0}: cannot be read: {1}", Content::Describe(file), bytes.Error()));
        return nullptr;
    }
    std::string error;
    auto clip = Decode(bytes.Value(), error);
    if (!clip)
        Log::Error(
            Format("AUDIO: {0}: is not a sound this game can play: {1}", Content::Describe(file), error));
    return clip;
}

float AudioClip::length() const {
    // Divided as double because a float cannot hold every frame count above 16,777,216 exactly.
    return data_->frequency > 0 ? static_cast<float>(static_cast<double>(data_->frames()) / data_->frequency)
                                : 0.0f;
}

// Counts are in single samples, offsets in frames. A stereo clip of 100 frames holds 200 samples:
// from frame 90 the start is 180, so 20 samples fit and 21 do not.
bool AudioClip::CheckRange(size_t count, int offsetSamples, const char* what) const {
    const size_t start = static_cast<size_t>(offsetSamples) * data_->channels;
    if (offsetSamples < 0 || start + count > data_->data.size()) {
        Log::Error(Format("AUDIO: AudioClip::{0} '{1}': {2} samples from frame {3} do not fit in {4} frames",
                          what, name(), count, offsetSamples, samples()),
                   this);
        return false;
    }
    return true;
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
    if (!CheckRange(out.size(), offsetSamples, "GetData")) return false;
    std::memcpy(out.data(), data_->data.data() + static_cast<size_t>(offsetSamples) * data_->channels,
                out.size() * sizeof(float));
    return true;
}

bool AudioClip::SetData(std::span<const float> in, int offsetSamples) {
    if (!CheckRange(in.size(), offsetSamples, "SetData")) return false;
    // Copies the whole block even for a small edit, so many short writes to a long clip are
    // costly.
    auto block = std::make_shared<ClipSamples>(*data_);
    std::memcpy(block->data.data() + static_cast<size_t>(offsetSamples) * block->channels, in.data(),
                in.size() * sizeof(float));
    data_ = std::move(block);
    return true;
}

namespace {

// The clip file for a resource path: .wav first, then .ogg.
std::filesystem::path ClipFile(const std::string& path) {
    for (const char* ext : {".wav", ".ogg"}) {
        std::filesystem::path file = Content::ResourcesFolder() / path;
        // Appended rather than set as the extension, so a dot in the resource name survives:
        // "hit.v2" becomes "hit.v2.wav".
        file += ext;
        if (Files::Exists(file)) return file;
    }
    return {};
}

const bool kInstalled =
    (Resources::AddLoader({.type = [] { return TypeRegistry::Find<AudioClip>(); },
                           .claims = [](const std::string& path) { return !ClipFile(path).empty(); },
                           .load = [](const std::string& path) -> std::unique_ptr<Asset> {
                               const std::filesystem::path file = ClipFile(path);
                               // The file is checked against the resources folder before any of it
                               // is read.
                               if (!Content::ResolvesInside(file, Content::ResourcesFolder())) return nullptr;
                               return AudioClip::Load(file);
                           },
                           .expand = {},
                           .forAny = true}),
     true);

}  // namespace

}  // namespace engine

GRAVIK_REFLECT(engine::AudioClip, "AudioClip") {
    type.Base<engine::Asset>()
        .Property("length", &engine::AudioClip::length)
        .Property("samples", &engine::AudioClip::samples)
        .Property("channels", &engine::AudioClip::channels)
        .Property("frequency", &engine::AudioClip::frequency);
}
