/*
 * Forwards effect requests to the engine's camera effects, dropping those that would start one
 * while the screenshot tool is enabled. The tool is asked at each call, so enabling it does not by
 * itself stop an effect already begun.
 */
#include "fx/CameraEffectsUtility.h"

#include "engine/camfx/CameraEffects.h"
#include "fx/ScreenshotTool.h"

namespace Gravik {

void CameraEffectsUtility::Hit(const engine::Color& color, float time) {
    if (!ScreenshotTool::IsEnabled()) engine::CameraEffects::Hit(color, time);
}

void CameraEffectsUtility::Radial(float x, float y, float time, float size) {
    if (!ScreenshotTool::IsEnabled()) engine::CameraEffects::Radial(x, y, time, size);
}

void CameraEffectsUtility::Zoom(float x, float y, float time, float distance) {
    if (!ScreenshotTool::IsEnabled()) engine::CameraEffects::Zoom(x, y, time, distance);
}

void CameraEffectsUtility::Shockwave(float x, float y, float time, float size) {
    if (!ScreenshotTool::IsEnabled()) engine::CameraEffects::Wave(x, y, time, size);
}

void CameraEffectsUtility::EarthQuakeShake(float duration, float speed, float size) {
    if (!ScreenshotTool::IsEnabled()) engine::CameraEffects::Shake(duration, speed, size);
}

// Not held back by the screenshot tool, so running effects can be cleared while it is on.
void CameraEffectsUtility::ClearCameraEffects() {
    engine::CameraEffects::ClearAll();
}

}  // namespace Gravik
