#include "engine/render/Screen.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
int screenWidth = 1280;
int screenHeight = 720;
}  // namespace

int Screen::width() {
    return screenWidth;
}

int Screen::height() {
    return screenHeight;
}

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error(Format("Screen::SetSize: {0} x {1} is not a drawable size; keeping {2} x {3}", width,
                          height, screenWidth, screenHeight));
        return;
    }
    screenWidth = width;
    screenHeight = height;
}

}  // namespace engine
