#pragma once
#include <functional>

#include "engine/base/Vector3.h"
#include "engine/scene/SceneObject.h"

namespace Gravik {

struct TweenUtility {
    // Seconds from the start of a drop's flight to its landing.
    static constexpr float flightDuration = 0.5f;

    // Throws the object to `endPosition` in an arc once `delay` seconds of game time have passed:
    // it shrinks to nothing at once and grows back (past its size, then to it) while it flies up to
    // 2 units above the midway height and falls (`onFalling` as it turns), crossing over the whole
    // flight. In flight its hierarchy is on layer 0 and its sprites draw in front of everything; on
    // landing both come back, then `onComplete` runs. An earlier drop of the same entity stops.
    static void PlayDropAnimation(engine::SceneObject& object, const engine::Vector3& endPosition,
                                  float delay, std::function<void()> onComplete = {},
                                  std::function<void()> onFalling = {});
};

}  // namespace Gravik
