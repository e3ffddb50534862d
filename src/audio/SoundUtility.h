#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/SoundPlayHandle.h"
#include "engine/base/Vector3.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Gravik {

// The library's record of one play: the variation that plays, or none when nothing played (or
// once that play has ended).
struct PlaySoundResult {
    engine::SoundPlayHandle actingVariation;
    explicit operator bool() const { return static_cast<bool>(actingVariation); }
};

// The game's sound wrapper: every sound plays by group name through the sound library. Each call
// takes the same tail: volume percentage, pitch (none: the variation's own), delay in seconds,
// variation name (empty: the library picks) and a start time on the audio clock (none: now plus the
// delay). An empty name plays nothing and says nothing (content leaves names empty for silence); a
// name the library does not know plays nothing, and the library reports it once. "Follow"
// moves the sound with the transform while it plays; "at" keeps it where the transform was.
struct SoundUtility {
    // Heard the same wherever the listener is, as a sound following the main camera would be.
    static PlaySoundResult PlaySound(std::string_view group, float volumePercentage = 1.0f,
                                     std::optional<float> pitch = {}, float delay = 0.0f,
                                     std::string_view variation = {},
                                     std::optional<double> scheduledStart = {});
    static void PlaySoundAndForget(std::string_view group, float volumePercentage = 1.0f,
                                   std::optional<float> pitch = {}, float delay = 0.0f,
                                   std::string_view variation = {},
                                   std::optional<double> scheduledStart = {});
    static void PlaySound3DAtVector3AndForget(std::string_view group, const engine::Vector3& position,
                                              float volumePercentage = 1.0f, std::optional<float> pitch = {},
                                              float delay = 0.0f, std::string_view variation = {},
                                              std::optional<double> scheduledStart = {});
    static void PlaySound3DFollowTransformAndForget(std::string_view group, engine::Transform& target,
                                                    float volumePercentage = 1.0f,
                                                    std::optional<float> pitch = {}, float delay = 0.0f,
                                                    std::string_view variation = {},
                                                    std::optional<double> scheduledStart = {});
    // The chaining flags are the library's; this library neither chains nor subscribes plays, so
    // they change nothing.
    static PlaySoundResult PlaySound3DFollowTransform(std::string_view group, engine::Transform& target,
                                                      float volumePercentage = 1.0f,
                                                      std::optional<float> pitch = {}, float delay = 0.0f,
                                                      std::string_view variation = {},
                                                      std::optional<double> scheduledStart = {},
                                                      bool isChaining = false,
                                                      bool isSingleSubscribedPlay = false);
    static void PlaySound3DAtTransformAndForget(std::string_view group, const engine::Transform& target,
                                                float volumePercentage = 1.0f,
                                                std::optional<float> pitch = {}, float delay = 0.0f,
                                                std::string_view variation = {},
                                                std::optional<double> scheduledStart = {});
};

// Helpers for looping sounds kept by their players.
struct PlaySoundResultX {
    // Plays the group following the object unless a previous play still plays (and alwaysPlay is
    // off), and hands the new result back (else the previous one). An empty name does nothing; a
    // name the library does not know is cleared, so later calls skip at once.
    static PlaySoundResult TryPlayLoopingSound(const PlaySoundResult& previous, std::string& group,
                                               engine::SceneObject& object, bool alwaysPlay);
    // Stops, at once, the result's variation when it loops; anything else is left alone.
    static void TryStopLoopingSound(const PlaySoundResult& result);
    static bool IsPlaying(const PlaySoundResult& result);
};

}  // namespace Gravik
