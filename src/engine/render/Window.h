#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/render/Texture2D.h"

union SDL_Event;
struct SDL_Renderer;
struct SDL_Surface;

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
    // What PumpEvents does with each event it polls (tests inject events here): hands it to the
    // listeners, then follows resizes, and turns focus loss or minimising into
    // World::BroadcastApplicationPause(true) and their end into (false), once per change.
    // False when the event asks to close the window.
    bool HandleEvent(const SDL_Event& event);

    // Raw events for other modules (input): every listener sees every event HandleEvent gets, in
    // the order added. Listeners are process-wide, so they may be added before a window opens.
    // The returned token (never 0) removes it; removing during dispatch is safe.
    using EventListener = std::function<void(const SDL_Event&)>;
    static int AddEventListener(EventListener listener);
    static void RemoveEventListener(int token);
    void Clear(const Color& color);
    void Present();
    // Writes what was last drawn as a PNG; false, with a log line, on failure.
    bool SaveScreenshot(const std::string& path);
    // What was last drawn, as a texture (bottom row first); empty, with a log line, on failure.
    std::unique_ptr<Texture2D> ReadPixels();

    // Engine use: the back end the render pipeline draws with, and the offscreen surface it draws
    // into (null for a window).
    SDL_Renderer* NativeRenderer() const;
    SDL_Surface* OffscreenSurface() const;

private:
    Window() = default;
    // Carries out a display mode change asked through Screen.
    void ApplyScreenRequest();
    struct Backend;
    std::unique_ptr<Backend> backend_;
    bool headless_ = false;
    int width_ = 0;
    int height_ = 0;
    bool focusLost_ = false;
    bool minimized_ = false;
};

}  // namespace engine
