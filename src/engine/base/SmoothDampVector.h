#pragma once
#include "engine/base/Mathf.h"

namespace engine::detail {

// The critically damped spring of Mathf::SmoothDamp for any vector type with ClampMagnitude, Dot
// and zero(); the speed limit applies to the whole step, not per axis.
template <typename V>
V SmoothDampVector(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V originalTarget = target;
    V change = V::ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    V temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;
    if (V::Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = V::zero();
    }
    return output;
}

}  // namespace engine::detail
