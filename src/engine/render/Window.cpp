#include "engine/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {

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
            b.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        settings.width, settings.height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
            if (b.window) b.renderer = SDL_CreateRenderer(b.window, -1, SDL_RENDERER_PRESENTVSYNC);
            if (b.window && !b.renderer) b.renderer = SDL_CreateRenderer(b.window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!b.renderer) {
            Log::Warning(Format("Could not open a window ({0}); drawing offscreen.", SDL_GetError()));
            w->backend_ = std::make_unique<Backend>();
            headless = true;
        }
    }
    if (headless) {
        Backend& hb = *w->backend_;
        hb.surface = SDL_CreateRGBSurfaceWithFormat(0, settings.width, settings.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (hb.surface) hb.renderer = SDL_CreateSoftwareRenderer(hb.surface);
        if (!hb.renderer) {
            Log::Error(Format("Could not create an offscreen surface: {0}", SDL_GetError()));
            return nullptr;
        }
    }
    w->headless_ = headless;
    return w;
}

Window::~Window() = default;

bool Window::PumpEvents() {
    if (headless_ || !backend_->sdlStarted) return true;
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) open = false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            width_ = event.window.data1;
            height_ = event.window.data2;
        }
    }
    return open;
}

void Window::Clear(const Color& color) {
    Color32 c(color);
    SDL_SetRenderDrawColor(backend_->renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(backend_->renderer);
}

void Window::Present() {
    if (!headless_) SDL_RenderPresent(backend_->renderer);
}

bool Window::SaveScreenshot(const std::string& path) {
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        Log::Error(Format("Screenshot failed: {0}", SDL_GetError()));
        return false;
    }
    bool ok = SDL_RenderReadPixels(backend_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Log::Error(Format("Screenshot to '{0}' failed: {1}", path, SDL_GetError()));
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
