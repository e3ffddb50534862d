#pragma once
#include <functional>

#include "engine/base/Vector3.h"
#include "engine/scene/SceneObject.h"

namespace Gravik {

struct TweenUtility {
    static constexpr float flightDuration = 0.5f;

    // Throws the object to `endPosition`: the flight starts after `delay` seconds of game time and
    // lasts flightDuration. Not built yet: the arc, the growth from scale 0 and the layer and sorting
    // changes in flight are missing; the object moves to the end position when the flight ends, then
    // `onComplete` runs.
    static void PlayDropAnimation(engine::SceneObject& object, const engine::Vector3& endPosition,
                                  float delay, std::function<void()> onComplete = {},
                                  std::function<void()> onFalling = {});
};

}  // namespace Gravik
