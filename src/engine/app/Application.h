#pragma once

namespace engine {

// Process-wide settings of the running program.
class Application {
public:
    // Frames per second the windowed frame loop waits for; 0 or less runs as fast as it can.
    // Headless runs step a virtual clock and ignore it.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

private:
    static inline int targetFrameRate_ = 0;
};

}  // namespace engine
