/*
 * Opens the drawing target on SDL, either a desktop window or a surface in memory, and clears it,
 * presents it and reads it back through one SDL_Renderer. A Window that Open returns has a
 * non-null renderer, and the other methods rely on that without checking. PumpEvents carries out a
 * pending Screen request first, then passes polled events to HandleEvent, which calls the
 * process-wide listeners before it updates the size and pause state.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/ImageFiles.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"

namespace engine {

// Owns the SDL objects and releases them in order of dependence: the renderer before the surface
// or window it draws on, the video subsystem last. Each is checked, so a back end left half built
// by a failed open can be dropped too.
struct Window::Backend {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen target
    SDL_Renderer* renderer = nullptr;
    bool sdlStarted = false;

    ~Backend() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

struct Listener {
    int token;
    Window::EventListener listen;
};

// The function-local static is built on first use, so a listener can be added from another file's
// static initialiser.
std::vector<Listener>& Listeners() {
    static std::vector<Listener> listeners;
    return listeners;
}

// The format the back end blends fastest into: its vector blitters cover ARGB onto XRGB.
constexpr Uint32 kSurfaceFormat = SDL_PIXELFORMAT_RGB888;

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const Settings& settings) {
    std::unique_ptr<Window> w(new Window());
    w->backend_ = std::make_unique<Backend>();
    w->width_ = settings.width;
    w->height_ = settings.height;
    Backend& b = *w->backend_;

    bool headless = settings.headless;
    if (!headless && !HasDisplay()) {
        Log::Info("No display found; drawing offscreen.");
        headless = true;
    }
    if (!headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            b.sdlStarted = true;
            b.window =
                SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 settings.width, settings.height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
            // Index -1 lets SDL pick the first driver that supports vsync; the software renderer
            // is tried only when none does.
            if (b.window) b.renderer = SDL_CreateRenderer(b.window, -1, SDL_RENDERER_PRESENTVSYNC);
            if (b.window && !b.renderer) b.renderer = SDL_CreateRenderer(b.window, -1, SDL_RENDERER_SOFTWARE);
        }
        // A failed SDL start, window or renderer all end up here, since each leaves the renderer
        // null.
        if (!b.renderer) {
            Log::Warning(Format("Could not open a window ({0}); drawing offscreen.", SDL_GetError()));
            // Replacing the back end destroys any window already made and shuts the video
            // subsystem down, so the offscreen path starts from an empty one.
            w->backend_ = std::make_unique<Backend>();
            headless = true;
        }
    }
    if (headless) {
        Backend& hb = *w->backend_;
        // The software renderer draws into plain memory and needs no video subsystem, so
        // sdlStarted stays false here.
        hb.surface = SDL_CreateRGBSurfaceWithFormat(0, settings.width, settings.height, 32, kSurfaceFormat);
        if (hb.surface) hb.renderer = SDL_CreateSoftwareRenderer(hb.surface);
        if (!hb.renderer) {
            Log::Error(Format("Could not create an offscreen surface: {0}", SDL_GetError()));
            return nullptr;
        }
    }
    w->headless_ = headless;
    if (!headless) {
        // The display's modes for the settings screen.
        std::vector<Resolution> modes;
        // The reference b is still valid here: the back end is replaced only when opening fails,
        // and that sets headless.
        const int display = SDL_GetWindowDisplayIndex(b.window);
        // SDL reports failure as a negative count, which makes the loop run zero times.
        for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(display, i, &m) == 0) modes.push_back({m.w, m.h, m.refresh_rate});
        }
        SDL_DisplayMode current;
        if (SDL_GetCurrentDisplayMode(display, &current) == 0)
            Screen::SetDisplay(std::move(modes), {current.w, current.h, current.refresh_rate});
    }
    return w;
}

Window::~Window() = default;

// Tokens count up and are not handed out again on removal, so removing the same one twice does not
// hit a later listener.
int Window::AddEventListener(EventListener listener) {
    static int nextToken = 0;
    Listeners().push_back({++nextToken, std::move(listener)});
    return nextToken;
}

void Window::RemoveEventListener(int token) {
    auto& all = Listeners();
    std::erase_if(all, [token](const Listener& l) { return l.token == token; });
}

void Window::ApplyScreenRequest() {
    // The request is taken before the checks, so one made while drawing offscreen is dropped
    // instead of waiting.
    auto request = Screen::TakeRequest();
    if (!request || headless_ || !backend_->window) return;
    SDL_Window* window = backend_->window;
    // Without a window manager nothing moves the window for us: full screen starts at the
    // display's corner, a window is kept inside the display's usable part and centred on it.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    // Both rectangles start with a fallback, the request's size and then the whole display, for
    // when SDL cannot report the bounds.
    SDL_Rect whole{0, 0, request->width, request->height};
    SDL_GetDisplayBounds(display, &whole);
    SDL_Rect usable = whole;
    SDL_GetDisplayUsableBounds(display, &usable);
    Uint32 flags = 0;
    if (request->mode == FullScreenMode::ExclusiveFullScreen) flags = SDL_WINDOW_FULLSCREEN;
    if (request->mode == FullScreenMode::FullScreenWindow) flags = SDL_WINDOW_FULLSCREEN_DESKTOP;
    // No flag means a plain or maximised window. Full screen is left first so that the new size
    // applies to the window itself. A request for 2560x1440 on a usable area of 1920x1040 gives
    // 1920x1040.
    if (flags == 0) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, std::min(request->width, usable.w), std::min(request->height, usable.h));
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        if (request->mode == FullScreenMode::MaximizedWindow) SDL_MaximizeWindow(window);
        return;
    }
    SDL_SetWindowPosition(window, whole.x, whole.y);
    if (flags == SDL_WINDOW_FULLSCREEN) {
        // The display takes the mode nearest the request; the window covers it.
        SDL_DisplayMode wanted{0, request->width, request->height, 0, nullptr}, mode;
        // The zero format and refresh rate in the wanted mode state no preference. When no mode is
        // large enough SDL returns null and the window keeps the display mode it had.
        if (SDL_GetClosestDisplayMode(display, &wanted, &mode)) SDL_SetWindowDisplayMode(window, &mode);
        SDL_SetWindowSize(window, request->width, request->height);
    } else {
        SDL_SetWindowSize(window, whole.w, whole.h);
    }
    if (SDL_SetWindowFullscreen(window, flags) != 0)
        Log::Warning(Format("RENDER: the display refused full screen: {0}", SDL_GetError()));
}

bool Window::PumpEvents() {
    ApplyScreenRequest();
    if (headless_ || !backend_->sdlStarted) return true;
    // Stays false once an event asks to close, but HandleEvent comes first in the condition, so
    // the events queued behind it are still handled.
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) open = HandleEvent(event) && open;
    return open;
}

bool Window::HandleEvent(const SDL_Event& event) {
    // A snapshot, so a listener may add or remove listeners; a removed one is not called after.
    std::vector<int> tokens;
    // A listener added during dispatch is not in this list and first hears the next event.
    for (const auto& l : Listeners()) tokens.push_back(l.token);
    for (int token : tokens) {
        auto& all = Listeners();
        // Looked up afresh for each token, because the previous listener may have changed the
        // vector and invalidated its iterators.
        auto it =
            std::find_if(all.begin(), all.end(), [token](const Listener& l) { return l.token == token; });
        if (it == all.end()) continue;
        EventListener listen = it->listen;  // the listener may remove itself while running
        listen(event);
    }
    if (event.type == SDL_QUIT) return false;
    if (event.type != SDL_WINDOWEVENT) return true;
    // Focus loss and minimising are tracked apart and joined here. Minimising a window that then
    // loses focus pauses once, and the game resumes only when both have ended.
    const bool wasPaused = focusLost_ || minimized_;
    switch (event.window.event) {
        // SDL sends this for resizes by the user and by SDL_SetWindowSize alike, so sizes set in
        // ApplyScreenRequest arrive here as well.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            width_ = event.window.data1;
            height_ = event.window.data2;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusLost_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            return false;
        default:
            break;
    }
    const bool paused = focusLost_ || minimized_;
    if (paused != wasPaused)
        if (World* world = World::Current()) world->BroadcastApplicationPause(paused);
    return true;
}

void Window::Clear(const Color& color) {
    Color32 c(color);
    SDL_SetRenderDrawColor(backend_->renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(backend_->renderer);
}

void Window::Present() {
    // Offscreen there is no screen to show the picture on; it stays in the surface.
    if (!headless_) SDL_RenderPresent(backend_->renderer);
}

SDL_Renderer* Window::NativeRenderer() const {
    return backend_->renderer;
}

SDL_Surface* Window::OffscreenSurface() const {
    return backend_->surface;
}

std::unique_ptr<Texture2D> Window::ReadPixels() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(backend_->renderer, &w, &h);
    // Rows are packed without padding, hence the pitch of w * 4 below: 1280 pixels take 5120
    // bytes.
    std::vector<Color32> rows(static_cast<size_t>(w) * h);
    if (SDL_RenderReadPixels(backend_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data(), w * 4) != 0) {
        Log::Error(Format("RENDER: reading the picture back failed: {0}", SDL_GetError()));
        return std::make_unique<Texture2D>(0, 0);
    }
    // SDL delivers the top row first, while the texture keeps its bottom row first.
    return detail::TextureFromTopDownRows(rows.data(), w * 4, w, h);
}

bool Window::SaveScreenshot(const std::string& path) {
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
    // An error here is not reported by itself; if the folder is missing, saving the PNG fails and
    // logs.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        Log::Error(Format("Screenshot failed: {0}", SDL_GetError()));
        return false;
    }
    // The surface's own pitch is passed because SDL may pad its rows. The PNG is written only when
    // the read succeeded.
    bool ok = SDL_RenderReadPixels(backend_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                   shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Log::Error(Format("Screenshot to '{0}' failed: {1}", path, SDL_GetError()));
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
