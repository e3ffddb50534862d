#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Enum.h"

namespace engine {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
    bool operator==(const Resolution&) const = default;
};

GRAVIK_ENUM(FullScreenMode, int32_t, (ExclusiveFullScreen, 0), (FullScreenWindow, 1), (MaximizedWindow, 2),
            (Windowed, 3));
GRAVIK_ENUM(ScreenOrientation, int32_t, (Portrait, 1), (PortraitUpsideDown, 2), (LandscapeLeft, 3),
            (LandscapeRight, 4), (AutoRotation, 5));

// The game's drawing surface and display. The executable sets the size from its window; tests
// and headless runs keep the default 1280 x 720 unless they set one. Mode changes are requests
// the window carries out when it next handles events; an offscreen surface keeps its size and
// only records the mode.
class Screen {
public:
    static int width();
    static int height();
    // Sizes below 1 pixel are refused with a log line, keeping the current size.
    static void SetSize(int width, int height);

    // The display's modes, smallest first, without repeats (a standard list offscreen).
    static const std::vector<Resolution>& resolutions();
    // The display's current mode (the surface's size offscreen).
    static Resolution currentResolution();
    static bool fullScreen() { return fullScreenMode() != FullScreenMode::Windowed; }
    static void SetFullScreen(bool on);
    static FullScreenMode fullScreenMode();
    static void SetFullScreenMode(FullScreenMode mode);
    // A size below 1 pixel is refused with a log line.
    static void SetResolution(int width, int height, bool fullScreen);
    static void SetResolution(int width, int height, FullScreenMode mode);
    // A desktop display stays landscape; the setting is kept for the game to read.
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);

    // Window use: what the display offers, and the pending mode request (taken once).
    struct Request {
        int width, height;
        FullScreenMode mode;
    };
    static void SetDisplay(std::vector<Resolution> modes, Resolution current);
    static std::optional<Request> TakeRequest();
};

}  // namespace engine
