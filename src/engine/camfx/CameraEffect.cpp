#include "engine/camfx/CameraEffect.h"

#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/camfx/CameraEffects.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {
constexpr float kTau = 6.2831853f;

// Up at the start, down to nothing at the end.
float FadingOut(float progress) {
    return 1.0f - Mathf::Clamp01(progress);
}
// Nothing at both ends, full halfway.
float Peaking(float progress) {
    return 1.0f - std::fabs(2.0f * Mathf::Clamp01(progress) - 1.0f);
}
}  // namespace

void CameraEffect::Play() {
    elapsed_ = 0.0f;
    SetEnabled(true);
}

float CameraEffect::progress() const {
    return duration > 0.0f ? Mathf::Clamp01(elapsed_ / duration) : 1.0f;
}

void CameraEffect::OnEnable() {
    CameraEffects::Install();
}

void CameraEffect::Update() {
    elapsed_ += Time::deltaTime();
    if (elapsed_ >= endTime()) OnFinished();
}

Vector2 ScreenShake::Offset() const {
    const float reach = size * FadingOut(progress());
    const float phase = kTau * speed * elapsed();
    // Two unrelated frequencies so the centre wanders instead of sliding along a line.
    return Vector2(reach * std::sin(phase), reach * std::sin(phase * 1.37f + 1.0f));
}

void ScreenZoom::ApplyTo(CameraView& view) const {
    const float scale = 1.0f - Mathf::Clamp(amount, 0.0f, 0.95f) * Peaking(progress());
    // The zoom point keeps its place on the screen while the view shrinks around it.
    const Vector2 focus(view.center.x + (center.x - 0.5f) * 2.0f * view.halfWidth,
                        view.center.y + (center.y - 0.5f) * 2.0f * view.halfHeight);
    view.center = focus + (view.center - focus) * scale;
    view.halfWidth *= scale;
    view.halfHeight *= scale;
}

float RadialBlur::Strength() const {
    return size * FadingOut(progress());
}

Color HitFlash::Current() const {
    return Color(color.r, color.g, color.b, color.a * FadingOut(progress()));
}

Color ScreenFade::Current() const {
    return Color(color.r, color.g, color.b, color.a * Peaking(progress()));
}

void Shockwave::OnFinished() {
    Object::Destroy(this);
}

}  // namespace engine

GRAVIK_REFLECT(engine::CameraEffect, "CameraEffect") {
    type.Base<engine::Behaviour>().Field("duration", &engine::CameraEffect::duration);
}
GRAVIK_REFLECT(engine::ScreenShake, "ScreenShake") {
    type.Base<engine::CameraEffect>()
        .Field("size", &engine::ScreenShake::size)
        .Field("speed", &engine::ScreenShake::speed);
}
GRAVIK_REFLECT(engine::ScreenZoom, "ScreenZoom") {
    type.Base<engine::CameraEffect>()
        .Field("center", &engine::ScreenZoom::center)
        .Field("amount", &engine::ScreenZoom::amount);
}
GRAVIK_REFLECT(engine::RadialBlur, "RadialBlur") {
    type.Base<engine::CameraEffect>()
        .Field("center", &engine::RadialBlur::center)
        .Field("size", &engine::RadialBlur::size);
}
GRAVIK_REFLECT(engine::HitFlash, "HitFlash") {
    type.Base<engine::CameraEffect>().Field("color", &engine::HitFlash::color);
}
GRAVIK_REFLECT(engine::ScreenFade, "ScreenFade") {
    type.Base<engine::CameraEffect>().Field("color", &engine::ScreenFade::color);
}
GRAVIK_REFLECT(engine::Shockwave, "Shockwave") {
    type.Base<engine::CameraEffect>()
        .Field("center", &engine::Shockwave::center)
        .Field("size", &engine::Shockwave::size)
        .Field("value", &engine::Shockwave::value);
}
