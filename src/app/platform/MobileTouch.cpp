/*
 * Turns pointer and mouse callbacks into touch events. Either kind of press goes through Press,
 * which raises OnDoubleTap or sets Touching; Update then raises OnTouch or OnHold until a release,
 * or the mouse leaving, clears the flag.
 */
#include "app/platform/MobileTouch.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"

using engine::Time;
using namespace Gravik;

namespace Gravik {

void MobileTouch::Press() {
    const float now = Time::time();
    // The first press has no press before it to pair with, however early it comes.
    if (pressedBefore_ && now - lastClickTime < DurationForDoubleTapTrigger)
        OnDoubleTap.Invoke();
    else
        Touching = true;
    // Stored after a double tap too, so a third quick press pairs with the second: with a window
    // of 0.25, presses at 0, 0.2 and 0.4 seconds raise OnDoubleTap twice.
    lastClickTime = now;
    pressedBefore_ = true;
}

void MobileTouch::OnPointerDown(const engine::PointerEventData&) {
    Press();
}

void MobileTouch::OnMouseDown() {
    Press();
}

void MobileTouch::OnPointerUp(const engine::PointerEventData&) {
    Touching = false;
    OnRelease.Invoke();
}

void MobileTouch::OnMouseUp() {
    Touching = false;
}

void MobileTouch::OnMouseExit() {
    Touching = false;
}

void MobileTouch::Update() {
    if (!Touching) return;
    if (Time::time() - lastClickTime > DurationForHoldToTrigger)
        OnHold.Invoke();
    else
        OnTouch.Invoke();
}

}  // namespace Gravik

GRAVIK_REFLECT(MobileTouch, "MobileTouch") {
    type.Base<engine::Behaviour>()
        .Field("DurationForHoldToTrigger", &MobileTouch::DurationForHoldToTrigger)
        .Field("DurationForDoubleTapTrigger", &MobileTouch::DurationForDoubleTapTrigger)
        .Field("lastClickTime", &MobileTouch::lastClickTime)
        .Field("Touching", &MobileTouch::Touching);
}
