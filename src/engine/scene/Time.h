#pragma once

namespace engine {

// The clock of the current World. Without a World every value reads as zero (and the settings
// as their defaults).
class Time {
public:
    // Scaled seconds of this frame, capped by maximumDeltaTime; inside a fixed step, fixedDeltaTime.
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled seconds since the World started (the fixed-step time inside a fixed step).
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static float timeScale();
    // Negative scales are refused with a log line.
    static void SetTimeScale(float scale);
    static int frameCount();
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
};

}  // namespace engine
