#pragma once
#include "engine/scene/Event.h"
#include "engine/ui/EventSystem.h"

namespace Gravik {

// A touch area: a press on its UI graphic or its collider starts a touch, which raises OnTouch every
// frame and OnHold once held long enough; a second press soon after the first is a double tap. All
// times are game time, which stands still while the game is paused.
class MobileTouch : public engine::PointerHandler {
public:
    engine::Event<> OnTouch;
    engine::Event<> OnRelease;
    float DurationForHoldToTrigger = 999;
    engine::Event<> OnHold;
    float DurationForDoubleTapTrigger = 0.25f;
    engine::Event<> OnDoubleTap;
    float lastClickTime = 0;
    bool Touching = false;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseExit() override;

protected:
    void Update() override;

private:
    void Press();
    bool pressedBefore_ = false;
};

}  // namespace Gravik
