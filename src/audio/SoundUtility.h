#pragma once
#include <optional>
#include <string>

#include "engine/base/Vector3.h"

namespace Gravik {

// The game's sound wrapper over the engine's sound groups.
struct SoundUtility {
    // Plays the group once at the position; the sound frees itself when it ends.
    static void PlaySound3DAtVector3AndForget(const std::string& group, const engine::Vector3& position,
                                              float volumePercentage = 1.0f, std::optional<float> pitch = {},
                                              float delay = 0.0f, const std::string& variation = "");
};

}  // namespace Gravik
