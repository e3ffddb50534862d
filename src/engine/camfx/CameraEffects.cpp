/*
 * Starts effects on the main camera and hooks them into rendering. Each starting function finds or
 * adds its component through OnMainCamera, fills in the parameters and then calls Play; enabling
 * the component leads to Install, which registers a view modifier and three passes. Those
 * callbacks capture nothing: they look up the camera's components at draw time and apply the
 * enabled ones, so a finished effect drops out by being disabled.
 */
#include "engine/camfx/CameraEffects.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

// The effect on the main camera, added when missing, or nullptr (logged) without a main camera.
template <typename T>
T* OnMainCamera(const char* what) {
    Camera* camera = Camera::main();
    if (!camera) {
        Log::Warning(Format("CAMFX: {0} asked for with no main camera; nothing is shown", what));
        return nullptr;
    }
    T* effect = camera->GetComponent<T>();
    // An existing component is reused even if it is disabled, so a repeated call restarts the
    // effect instead of stacking a second one.
    return effect ? effect : camera->sceneObject().AddComponent<T>();
}

template <typename T>
const T* Running(const Camera* camera) {
    if (!camera) return nullptr;
    const T* effect = camera->GetComponent<T>();
    // A finished effect can stay on the camera disabled, so finding the component is not enough.
    return effect && effect->isActiveAndEnabled() ? effect : nullptr;
}

void FillScreen(RenderContext& context, const Color& color) {
    if (color.a <= 0.0f) return;
    context.FillPixels(Rect(0, 0, float(context.width()), float(context.height())), color);
}

}  // namespace

HitFlash* CameraEffects::Hit(const Color& color, float duration) {
    auto* effect = OnMainCamera<HitFlash>("a hit flash");
    if (!effect) return nullptr;
    effect->color = color;
    effect->duration = duration;
    effect->Play();
    return effect;
}

RadialBlur* CameraEffects::Radial(float x, float y, float duration, float size) {
    auto* effect = OnMainCamera<RadialBlur>("a radial blur");
    if (!effect) return nullptr;
    effect->center = Vector2(x, y);
    effect->duration = duration;
    effect->size = size;
    effect->Play();
    return effect;
}

ScreenZoom* CameraEffects::Zoom(float x, float y, float duration, float amount) {
    auto* effect = OnMainCamera<ScreenZoom>("a zoom");
    if (!effect) return nullptr;
    effect->center = Vector2(x, y);
    effect->duration = duration;
    effect->amount = amount;
    effect->Play();
    return effect;
}

ScreenShake* CameraEffects::Shake(float duration, float speed, float size) {
    auto* effect = OnMainCamera<ScreenShake>("a shake");
    if (!effect) return nullptr;
    effect->duration = duration;
    effect->speed = speed;
    effect->size = size;
    effect->Play();
    return effect;
}

// The strength in value is not set here, so it keeps what the component has, which is 1 for a new
// one.
Shockwave* CameraEffects::Wave(float x, float y, float duration, float size) {
    auto* effect = OnMainCamera<Shockwave>("a shockwave");
    if (!effect) return nullptr;
    effect->center = Vector2(x, y);
    effect->duration = duration;
    effect->size = size;
    effect->Play();
    return effect;
}

ScreenFade* CameraEffects::FadeInOut(const Color& color, float duration) {
    auto* effect = OnMainCamera<ScreenFade>("a fade");
    if (!effect) return nullptr;
    effect->color = color;
    effect->duration = duration;
    effect->Play();
    return effect;
}

void CameraEffects::ClearAll() {
    Camera* camera = Camera::main();
    if (!camera) return;
    for (CameraEffect* effect : camera->GetComponents<CameraEffect>()) {
        // The real type is tested because the list holds base pointers. A cleared effect keeps its
        // clock; Play sets it back to zero.
        if (!dynamic_cast<ScreenFade*>(effect)) effect->SetEnabled(false);
    }
}

void CameraEffects::Install() {
    RenderPipeline::AddViewModifier("camfx.view", [](const Camera& camera, CameraView& view) {
        // Each camera is asked for its own effects here, not just the main one. The shake comes
        // first, so the zoom works from the shaken centre.
        if (const auto* shake = Running<ScreenShake>(&camera)) view.center = view.center + shake->Offset();
        if (const auto* zoom = Running<ScreenZoom>(&camera)) zoom->ApplyTo(view);
    });
    // After the light pass, so the blur and ripple carry the lit picture; UI overlays stay sharp.
    RenderPipeline::AddPass("camfx.image", RenderPipeline::Stage::AfterScene, 100,
                            [](RenderContext& context) {
                                Camera* main = Camera::main();
                                // Pictures of other cameras stay untouched, as image effects apply
                                // to the main one alone.
                                if (!main || context.camera() != main) return;
                                // Effects chain in the order the components are listed: each reads
                                // the target as the one before it left it.
                                for (ImageEffect* effect : main->GetComponents<ImageEffect>())
                                    if (effect->isActiveAndEnabled()) effect->DrawInto(context);
                            });
    // Flash over fade: a hit during a cut still shows.
    RenderPipeline::AddPass("camfx.fade", RenderPipeline::Stage::Overlay, 900, [](RenderContext& context) {
        // Running accepts a null camera, so without a main camera nothing is filled.
        if (const auto* fade = Running<ScreenFade>(Camera::main())) FillScreen(context, fade->Current());
    });
    RenderPipeline::AddPass("camfx.flash", RenderPipeline::Stage::Overlay, 910, [](RenderContext& context) {
        if (const auto* flash = Running<HitFlash>(Camera::main())) FillScreen(context, flash->Current());
    });
}

}  // namespace engine
