#pragma once
#include <cstdint>
#include <string_view>

namespace engine {
class Animator;
}

namespace Gravik {

// Questions about an animator that the entity and interface code ask every frame.
struct AnimatorX {
    // Some layer, from layer 0 up, has a state with that short or full hash.
    static bool HasState(const engine::Animator& animator, int32_t stateHash);
    // The length in seconds of the first controller clip whose name contains `name`; -1 if none.
    static float GetAnimationLength(engine::Animator& animator, std::string_view name);
    // The replacement of the base clip `baseName` in an override controller; -1 (with an error
    // line) when the controller is not an override controller, -1 when nothing replaces it.
    static float GetOverrideAnimationLength(engine::Animator& animator, std::string_view baseName);
    static bool HasParameter(const engine::Animator& animator, int32_t parameterHash);
    static bool HasParameter(const engine::Animator& animator, std::string_view parameterName);
    // Layer 0's current state has that name (or its short-name hash).
    static bool IsCurrentStateName(const engine::Animator& animator, std::string_view name);
    static bool IsCurrentState(const engine::Animator& animator, int32_t stateHash);
    // Layer 0's current state has not reached the end of its clip.
    static bool IsPlaying(const engine::Animator& animator);
    // Call every frame with the same flags: on the first frame an animator that culls completely
    // is enabled again, it is switched to always-animate and back so that it shows its pose once.
    static void TryFixCulling(engine::Animator& animator, bool& wasEnabled, bool& cullCompletely);
};

}  // namespace Gravik
