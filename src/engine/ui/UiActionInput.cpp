/*
 * Polls the mouse, the first touch and a player's actions each frame and turns them into event
 * system calls. Update feeds the pointer first, then navigation, then submit and cancel. Between
 * frames it remembers the last mouse position, whether a touch holds a press, and the held
 * direction with the time left until it repeats.
 */
#include "engine/ui/UiActionInput.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Player.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"

namespace engine {

// Returns -1 for an unknown name. Update then reads the axis as 0 or skips the button.
int UiActionInput::ActionId(const std::string& name) {
    if (const InputAction* action = InputSystem::FindAction(name)) return action->id;
    if (!reported_)
        Log::Warning(Format("UI: the input project has no action '{0}' for '{1}'; it is ignored", name,
                            sceneObject().name()),
                     this);
    reported_ = true;
    return -1;
}

void UiActionInput::FeedPointer(EventSystem& events) {
    const Vector3 at = Input::mousePosition();
    const Vector2 mouse(at.x, at.y);
    // lastMouse_ starts empty, so the first poll sends a move. After that a resting mouse sends
    // none and leaves the pointer where a touch put it.
    if (!lastMouse_ || *lastMouse_ != mouse) events.PointerMove(mouse);
    lastMouse_ = mouse;
    if (Input::GetMouseButtonDown(0)) events.PointerDown(mouse);
    if (Input::GetMouseButtonUp(0)) events.PointerUp(mouse);

    // With no touch there is no position to read, so the release uses the event system's last
    // pointer position.
    if (Input::touchCount() == 0) {
        // A finger lifted between two polls still ends its press.
        if (touching_) events.PointerUp(events.pointerPosition());
        touching_ = false;
        return;
    }
    const Touch touch = Input::GetTouch(0);
    // Only a seen Began sets touching_, so a touch already under way sends neither moves nor a
    // release without its press.
    if (touch.phase == TouchPhase::Began) {
        events.PointerDown(touch.position);
        touching_ = true;
    } else if (touching_ && touch.phase == TouchPhase::Ended) {
        events.PointerUp(touch.position);
        touching_ = false;
    } else if (touching_ && touch.phase == TouchPhase::Moved) {
        events.PointerMove(touch.position);
    }
}

void UiActionInput::Update() {
    const Player* player = InputSystem::GetPlayer(playerId);
    EventSystem* events = EventSystem::Current();
    // The pointer also depends on this: without a player, mouse and touch are not fed either.
    if (!player || !events) return;

    FeedPointer(*events);
    const int h = ActionId(horizontalAxis), v = ActionId(verticalAxis);
    const float x = h >= 0 ? player->GetAxisRaw(h) : 0.0f, y = v >= 0 ? player->GetAxisRaw(v) : 0.0f;
    // The stronger axis decides. With a dead zone of 0.5, x 0.4 and y 0.6 count as pushed and
    // navigate up; equal strengths go horizontal.
    const bool pushed = std::max(std::fabs(x), std::fabs(y)) > deadZone;
    if (!pushed) {
        // Coming back inside the dead zone makes the next push navigate at once, even in the same
        // direction.
        moving_ = false;
    } else {
        const MoveDirection now = std::fabs(x) >= std::fabs(y)
                                      ? (x > 0 ? MoveDirection::Right : MoveDirection::Left)
                                      : (y > 0 ? MoveDirection::Up : MoveDirection::Down);
        // A new push (or a turn to another direction) moves at once; holding repeats.
        if (!moving_ || now != direction_) {
            moving_ = true;
            direction_ = now;
            untilRepeat_ = repeatDelay;
            events->Navigate(now);
        } else if ((untilRepeat_ -= Time::unscaledDeltaTime()) <= 0.0f) {
            // Added rather than assigned, so overshoot carries over: at rate 10, a timer at -0.02
            // becomes 0.08. A rate of 0 or less repeats at repeatDelay and avoids the division.
            untilRepeat_ += repeatRate > 0.0f ? 1.0f / repeatRate : repeatDelay;
            events->Navigate(now);
        }
    }
    // The id is checked before it reaches the player, since ActionId may return -1.
    if (const int s = ActionId(submitButton); s >= 0 && player->GetButtonDown(s)) events->Submit();
    if (const int c = ActionId(cancelButton); c >= 0 && player->GetButtonDown(c)) events->Cancel();
}

}  // namespace engine

GRAVIK_REFLECT(engine::UiActionInput, "UiActionInput") {
    using U = engine::UiActionInput;
    type.Base<engine::Behaviour>()
        .Field("playerId", &U::playerId)
        .Field("horizontalAxis", &U::horizontalAxis)
        .Field("verticalAxis", &U::verticalAxis)
        .Field("submitButton", &U::submitButton)
        .Field("cancelButton", &U::cancelButton)
        .Field("deadZone", &U::deadZone)
        .Field("repeatDelay", &U::repeatDelay)
        .Field("repeatRate", &U::repeatRate);
}
