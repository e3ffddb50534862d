#pragma once
#include "engine/camfx/CameraEffects.h"

namespace Gravik {

class CameraEffectsUtility {
public:
    // Switches off every running full-screen effect of the main camera.
    static void ClearCameraEffects() { engine::CameraEffects::ClearAll(); }
};

}  // namespace Gravik
