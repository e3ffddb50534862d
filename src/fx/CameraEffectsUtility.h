#pragma once
#include "engine/base/Color.h"

namespace Gravik {

// The full-screen effects of the main camera as gameplay asks for them; screen points are fractions
// of the view ((0.5, 0.5) is the centre). None plays while the screenshot tool is on.
class CameraEffectsUtility {
public:
    // A flash of the colour over the whole view.
    static void Hit(const engine::Color& color, float time);
    static void Radial(float x, float y, float time, float size);
    static void Zoom(float x, float y, float time, float distance);
    static void Shockwave(float x, float y, float time, float size);
    static void EarthQuakeShake(float duration, float speed, float size);
    // Switches off every running full-screen effect of the main camera.
    static void ClearCameraEffects();
};

}  // namespace Gravik
