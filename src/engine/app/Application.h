#pragma once

#include "engine/base/Enum.h"

namespace engine {

GRAVIK_ENUM(RuntimePlatform, int, (LinuxPlayer, 0), (WindowsPlayer, 1), (OSXPlayer, 2));

// Process-wide settings of the running program.
class Application {
public:
    // Frames per second the windowed frame loop waits for; 0 or less runs as fast as it can.
    // Headless runs step a virtual clock and ignore it.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

    // The system the program was built for.
    static constexpr RuntimePlatform platform() {
#if defined(_WIN32)
        return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
        return RuntimePlatform::OSXPlayer;
#else
        return RuntimePlatform::LinuxPlayer;
#endif
    }

private:
    static inline int targetFrameRate_ = 0;
};

}  // namespace engine
