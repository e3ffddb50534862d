/*
 * Holds the longer Mathf functions: a damped approach to a target, which carries its velocity
 * between calls through the caller's variable, and two power-of-two roundings, one built on the
 * other.
 */
#include "engine/base/Mathf.h"

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Written as a negation so that a NaN step also returns here.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Cheap, accurate stand-in for exp(-x) over the range a frame step produces.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Stop exactly at the target instead of passing it.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        // Both comparisons agree once the output has gone past: from 0 towards 10, an output of
        // 10.3 is set to 10.
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 1) return 1;
    if (value > (1 << 30)) return 1 << 30;
    // Subtracting one first keeps exact powers: 8 becomes 7 and returns 8, while 9 becomes 8,
    // fills to 15 and returns 16.
    unsigned v = static_cast<unsigned>(value) - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1);
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 1) return 1;
    int upper = NextPowerOfTwo(value);
    if (upper < value) return upper;  // above 2^30
    int lower = upper == value ? upper : upper >> 1;
    return value - lower < upper - value ? lower : upper;
}

}  // namespace engine
