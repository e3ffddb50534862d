#pragma once
#include <cstdint>
#include <random>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace engine {

// A seedable random generator. Draws are computed from the raw 32-bit engine output, not through
// the standard distributions, so one seed gives one sequence with every standard library.
class Rng {
public:
    Rng();  // Seeded from entropy.
    explicit Rng(uint32_t seed) { Seed(seed); }

    void Seed(uint32_t seed) { engine_.seed(seed); }

    // [minInclusive, maxExclusive); min when the two are equal; (max, min] when min > max.
    int Range(int minInclusive, int maxExclusive);
    // Between min and max, both ends included (in either order).
    float Range(float min, float max);
    // [0, 1], both ends included.
    float Value();
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    // Uniformly distributed rotation.
    Quaternion Rotation();

    // For std::shuffle and the standard distributions.
    std::mt19937& Engine() { return engine_; }

private:
    // Uniform in [0, bound) for bound >= 1, without modulo bias.
    uint32_t Below(uint32_t bound);

    std::mt19937 engine_;
};

// The shared generator behind gameplay randomness. Seeded from entropy at start; InitState makes
// a run repeatable (the executable's --seed). Not thread-safe: draw from the main thread.
struct Random {
    // Seeds the shared generator and the presentation one.
    static void InitState(uint32_t seed) {
        Shared().Seed(seed);
        Presentation().Seed(seed ^ 0x9e3779b9u);
    }
    static int Range(int minInclusive, int maxExclusive) {
        return Shared().Range(minInclusive, maxExclusive);
    }
    static float Range(float min, float max) { return Shared().Range(min, max); }
    static float value() { return Shared().Value(); }
    static Vector2 insideUnitCircle() { return Shared().InsideUnitCircle(); }
    static Vector3 insideUnitSphere() { return Shared().InsideUnitSphere(); }
    static Vector3 onUnitSphere() { return Shared().OnUnitSphere(); }
    static Quaternion rotation() { return Shared().Rotation(); }
    static Rng& Shared();
    // A generator apart for what only the player hears (sound variations, pitches): sounds may
    // be picked on the sound device's clock, which must never shift the gameplay sequence.
    static Rng& Presentation();
};

}  // namespace engine
