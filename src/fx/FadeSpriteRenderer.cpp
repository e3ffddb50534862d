/*
 * Starts one colour tween per sprite renderer and keeps the handles, so that disabling the
 * component can end them. Each new fade first kills the earlier ones, so this component never has
 * two tweens driving the same sprite.
 */
#include "fx/FadeSpriteRenderer.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace Gravik {

void FadeSpriteRenderer::Start() {
    DoFade();
}

// The first enabling comes before Start, which fades; later ones fade themselves.
void FadeSpriteRenderer::OnEnable() {
    if (started()) DoFade();
}

void FadeSpriteRenderer::OnDisable() {
    KillFades();
}

void FadeSpriteRenderer::DoFade() {
    KillFades();
    // Renderers are gathered anew for each fade, so children added since the last one are
    // included.
    for (engine::SpriteRenderer* renderer : GetComponentsInChildren<engine::SpriteRenderer>(true))
        fades.push_back(engine::Tweens::ColorSprite(*renderer, TargetColor, FadeDuration));
}

void FadeSpriteRenderer::KillFades() {
    for (engine::TweenHandle& fade : fades) fade.Kill();
    fades.clear();
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(FadeSpriteRenderer, "FadeSpriteRenderer") {
    type.Base<engine::Behaviour>()
        .Field("TargetColor", &FadeSpriteRenderer::TargetColor)
        .Field("FadeDuration", &FadeSpriteRenderer::FadeDuration);
}
