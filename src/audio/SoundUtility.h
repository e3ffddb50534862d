#pragma once
#include <optional>
#include <string>

#include "engine/base/Vector3.h"
#include "engine/scene/Handle.h"

namespace engine {
class SoundInstance;
class Transform;
}  // namespace engine

namespace Gravik {

// What a play gives back: the playing variation, or none when nothing played.
struct PlaySoundResult {
    engine::Handle<engine::SoundInstance> actingVariation;
    explicit operator bool() const { return static_cast<bool>(actingVariation); }
};

// The game's sound wrapper over the engine's sound groups. An empty group name plays nothing and
// says nothing: callers pass the names their content leaves empty as they stand.
struct SoundUtility {
    // Once at the position; the sound frees itself when it ends.
    static void PlaySound3DAtVector3AndForget(const std::string& group, const engine::Vector3& position,
                                              float volumePercentage = 1.0f, std::optional<float> pitch = {},
                                              float delay = 0.0f, const std::string& variation = "");
    // Once where the transform stands now.
    static void PlaySound3DAtTransformAndForget(const std::string& group, const engine::Transform& transform,
                                                float volumePercentage = 1.0f,
                                                std::optional<float> pitch = {}, float delay = 0.0f,
                                                const std::string& variation = "");
    // Following the transform while it lives; the result names the playing variation.
    static PlaySoundResult PlaySound3DFollowTransform(const std::string& group, engine::Transform& transform,
                                                      float volumePercentage = 1.0f,
                                                      std::optional<float> pitch = {}, float delay = 0.0f,
                                                      const std::string& variation = "");
    static void PlaySound3DFollowTransformAndForget(const std::string& group, engine::Transform& transform,
                                                    float volumePercentage = 1.0f,
                                                    std::optional<float> pitch = {}, float delay = 0.0f,
                                                    const std::string& variation = "");
    // Without a position: heard the same wherever the listener is.
    static void PlaySoundAndForget(const std::string& group, float volumePercentage = 1.0f,
                                   std::optional<float> pitch = {}, float delay = 0.0f,
                                   const std::string& variation = "");
};

struct PlaySoundResultX {
    // Stops the result's variation when it is still playing and loops; nothing otherwise.
    static void TryStopLoopingSound(const PlaySoundResult& result);
    // Whether the result's variation is still playing.
    static bool IsPlaying(const PlaySoundResult& result);
};

}  // namespace Gravik
