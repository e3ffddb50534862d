#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine::detail {

// Each fills `out` and returns true, or returns false with `error` saying what is wrong. Every
// length read from the file is checked against the bytes there.
bool DecodeWav(std::span<const uint8_t> bytes, ClipSamples& out, std::string& error);
bool DecodeOgg(std::span<const uint8_t> bytes, ClipSamples& out, std::string& error);

}  // namespace engine::detail
