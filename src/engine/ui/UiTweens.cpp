/*
 * Each fade builds a tween that reads and writes alpha through a captured Handle rather than a raw
 * reference, and names the faded component as its target.
 */
#include "engine/ui/UiTweens.h"

namespace engine {

TweenHandle UiTweens::Fade(Graphic& graphic, float alpha, float duration) {
    Handle<Graphic> h(&graphic);
    return Tweens::To([h] { return h->color.a; }, [h](float a) { h->color.a = a; }, alpha, duration)
        .SetTarget(graphic);
}

TweenHandle UiTweens::Fade(CanvasGroup& group, float alpha, float duration) {
    Handle<CanvasGroup> h(&group);
    return Tweens::To([h] { return h->alpha; }, [h](float a) { h->alpha = a; }, alpha, duration)
        .SetTarget(group);
}

}  // namespace engine
