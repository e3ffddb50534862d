/*
 * Turns raw 32-bit engine output into integers, floats, points and rotations, and holds the two
 * process-wide generators. Draws funnel through Below for integers and Value for floats. The
 * rejection loops consume a varying number of outputs, so adding or reordering calls shifts every
 * later result of the same seed.
 */
#include "engine/base/Random.h"

#include <cmath>

namespace engine {

Rng::Rng() {
    std::random_device entropy;
    Seed(entropy());
}

uint32_t Rng::Below(uint32_t bound) {
    // Reject the top partial block of the 2^32 outputs so every residue is equally likely.
    const uint64_t range = uint64_t{1} << 32;
    // For bound 3 the remainder is 1, so only the single output 4294967295 is redrawn.
    const uint64_t limit = range - range % bound;
    uint64_t draw;
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<uint32_t>(draw % bound);
}

int Rng::Range(int minInclusive, int maxExclusive) {
    // Avoids Below(0), a modulo by zero, and consumes no draw.
    if (minInclusive == maxExclusive) return minInclusive;
    // The span of two ints can exceed int, so it is taken in 64 bits.
    int64_t lo = minInclusive, hi = maxExclusive;
    if (lo < hi) return static_cast<int>(lo + Below(static_cast<uint32_t>(hi - lo)));
    return static_cast<int>(lo - Below(static_cast<uint32_t>(lo - hi)));
}

float Rng::Value() {
    return static_cast<float>(engine_() / 4294967295.0);
}

float Rng::Range(float min, float max) {
    float value = min + (max - min) * Value();
    // Rounding in the lerp must not step outside the range.
    return min <= max ? Mathf::Clamp(value, min, max) : Mathf::Clamp(value, max, min);
}

Vector2 Rng::InsideUnitCircle() {
    while (true) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Rng::InsideUnitSphere() {
    while (true) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Rng::OnUnitSphere() {
    while (true) {
        Vector3 p = InsideUnitSphere();
        float sqrLength = p.sqrMagnitude();
        // Points near the centre have too little precision to give a direction.
        if (sqrLength > 1e-4f) return p / std::sqrt(sqrLength);
    }
}

Quaternion Rng::Rotation() {
    float u1 = Value();
    float a = 2.0f * Mathf::PI * Value();
    float b = 2.0f * Mathf::PI * Value();
    float s1 = std::sqrt(1.0f - u1);
    float s2 = std::sqrt(u1);
    // s1 and s2 squared sum to 1, so this is already unit length up to rounding.
    return Quaternion(s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b), s2 * std::cos(b)).normalized();
}

Rng& Random::Shared() {
    static Rng shared;
    return shared;
}

Rng& Random::Presentation() {
    static Rng presentation;
    return presentation;
}

}  // namespace engine
