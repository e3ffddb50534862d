#pragma once

namespace engine {

// The size of the game's drawing surface in pixels. The executable sets it from its window;
// tests and headless runs keep the default 1280 x 720 unless they set one.
class Screen {
public:
    static int width();
    static int height();
    // Sizes below 1 pixel are refused with a log line, keeping the current size.
    static void SetSize(int width, int height);
};

}  // namespace engine
