/*
 * Holds the process-wide display state and passes mode changes to the window through a single
 * pending request. Game code calls SetResolution or a full-screen setter, and the window collects
 * the result with TakeRequest. The drawing size changes separately, through SetSize, so width()
 * and height() keep their old values while a request waits. SetDisplay supplies the modes and
 * current resolution that the getters report.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

struct State {
    int width = 1280;
    int height = 720;
    std::vector<Resolution> modes = {{1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}};
    std::optional<Resolution> current;
    FullScreenMode mode = FullScreenMode::Windowed;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    std::optional<Screen::Request> request;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

int Screen::width() {
    return S().width;
}

int Screen::height() {
    return S().height;
}

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error(Format("Screen::SetSize: {0} x {1} is not a drawable size; keeping {2} x {3}", width,
                          height, S().width, S().height));
        return;
    }
    S().width = width;
    S().height = height;
}

const std::vector<Resolution>& Screen::resolutions() {
    return S().modes;
}

// Until SetDisplay has run, the answer is built from the surface size at 60 Hz and so follows each
// SetSize.
Resolution Screen::currentResolution() {
    return S().current.value_or(Resolution{S().width, S().height, 60});
}

FullScreenMode Screen::fullScreenMode() {
    return S().mode;
}

void Screen::SetFullScreen(bool on) {
    SetFullScreenMode(on ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
}

// Asks for the present surface size again, so a size still waiting in an earlier request is
// replaced by the current one.
void Screen::SetFullScreenMode(FullScreenMode mode) {
    SetResolution(S().width, S().height, mode);
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    SetResolution(width, height, fullScreen ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
}

void Screen::SetResolution(int width, int height, FullScreenMode mode) {
    if (width < 1 || height < 1) {
        Log::Error(Format("Screen::SetResolution: {0} x {1} is not a drawable size; the mode is unchanged",
                          width, height));
        return;
    }
    // The mode reads back at once, before the window has acted. There is one request slot: a
    // second call before TakeRequest overwrites the first.
    S().mode = mode;
    S().request = Request{width, height, mode};
}

ScreenOrientation Screen::orientation() {
    return S().orientation;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    S().orientation = orientation;
}

void Screen::SetDisplay(std::vector<Resolution> modes, Resolution current) {
    std::sort(modes.begin(), modes.end(), [](const Resolution& a, const Resolution& b) {
        return a.width != b.width     ? a.width < b.width
               : a.height != b.height ? a.height < b.height
                                      : a.refreshRate < b.refreshRate;
    });
    // std::unique drops only neighbouring repeats, so the sort must come first; it orders by the
    // same three fields that equality compares.
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    // An empty list leaves the earlier modes in place, though the current resolution is still
    // replaced.
    if (!modes.empty()) S().modes = std::move(modes);
    S().current = current;
}

// Clearing the slot after copying it means a request is handed out once; later calls return
// nothing until another is made.
std::optional<Screen::Request> Screen::TakeRequest() {
    auto r = S().request;
    S().request.reset();
    return r;
}

}  // namespace engine

GRAVIK_REFLECT(engine::FullScreenMode, "FullScreenMode") {
    type.Values();
}

GRAVIK_REFLECT(engine::ScreenOrientation, "ScreenOrientation") {
    type.Values();
}
