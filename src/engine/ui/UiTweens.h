#pragma once
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Tween shortcuts for user-interface fades, targeting the faded component.
class UiTweens {
public:
    // The graphic's colour alpha (an Image, a Text) to `alpha`.
    static TweenHandle Fade(Graphic& graphic, float alpha, float duration);
    // The group's alpha to `alpha`.
    static TweenHandle Fade(CanvasGroup& group, float alpha, float duration);
};

}  // namespace engine
