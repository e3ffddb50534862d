#pragma once
#include <memory>
#include <string>

#include "engine/base/Color.h"

namespace engine {

// The game's drawing surface: a desktop window, or an offscreen surface drawn by the software
// renderer when there is no display (headless runs, CI), so both take the same code path.
class Window {
public:
    struct Settings {
        std::string title = "Gravik";
        int width = 1280;
        int height = 720;
        bool headless = false;
    };

    // A window, or an offscreen surface when headless or when no display can be opened (then
    // `IsHeadless()` is true and one log line says why). Null only when neither works.
    static std::unique_ptr<Window> Open(const Settings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool IsHeadless() const { return headless_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Handles pending window events; false once the user asked to close the window.
    bool PumpEvents();
    void Clear(const Color& color);
    void Present();
    // Writes what was last drawn as a PNG; false, with a log line, on failure.
    bool SaveScreenshot(const std::string& path);

private:
    Window() = default;
    struct Backend;
    std::unique_ptr<Backend> backend_;
    bool headless_ = false;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
