#pragma once

namespace Gravik {

// The developer screenshot mode, which keeps camera effects and hit flashes off. Not built yet:
// there is no screenshot tool, so it is never on.
class ScreenshotTool {
public:
    static bool IsEnabled() { return false; }
};

}  // namespace Gravik
