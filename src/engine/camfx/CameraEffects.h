#pragma once
#include "engine/base/Color.h"
#include "engine/camfx/CameraEffect.h"

namespace engine {

// The effects as the game asks for them: each gets or adds its component on the main camera, sets
// its parameters and plays it from the start. With no main camera each logs a line and returns
// nullptr. x and y are viewport points ((0, 0) bottom-left to (1, 1) top-right).
class CameraEffects {
public:
    static HitFlash* Hit(const Color& color, float duration);
    static RadialBlur* Radial(float x, float y, float duration, float size);
    static ScreenZoom* Zoom(float x, float y, float duration, float amount);
    static ScreenShake* Shake(float duration, float speed, float size);
    static Shockwave* Wave(float x, float y, float duration, float size);
    static ScreenFade* FadeInOut(const Color& color, float duration);
    // Switches off every effect on the main camera except fades, which carry scene cuts.
    static void ClearAll();

    // Registers the drawing of the effects with the renderer (done by every effect when enabled;
    // repeating it is harmless).
    static void Install();
};

}  // namespace engine
