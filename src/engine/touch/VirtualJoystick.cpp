#include "engine/touch/VirtualJoystick.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"

namespace engine {

float VirtualJoystick::Horizontal() const {
    return Direction().x;
}

float VirtualJoystick::Vertical() const {
    return Direction().y;
}

Vector2 VirtualJoystick::Direction() const {
    Refresh();
    return value_;
}

Vector2 VirtualJoystick::HandlePosition() const {
    return center + Direction() * (radius * handleRange);
}

void VirtualJoystick::Update() {
    Refresh();
}

void VirtualJoystick::OnDisable() {
    Release();
}

void VirtualJoystick::Release() const {
    finger_ = -1;
    mouseHeld_ = false;
    value_ = Vector2::zero();
}

void VirtualJoystick::Refresh() const {
    const int frame = Time::frameCount();
    if (frame == frame_) return;
    frame_ = frame;
    if (!isActiveAndEnabled() || radius <= 0.0f) {
        Release();
        return;
    }
    auto onBase = [&](Vector2 p) { return (p - center).sqrMagnitude() <= radius * radius; };

    std::optional<Vector2> pointer;
    if (finger_ >= 0) {
        const auto& touches = InputSystem::touches();
        auto it = std::find_if(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == finger_; });
        if (it == touches.end() || it->phase == TouchPhase::Ended) {
            Release();
        } else {
            pointer = it->position;
        }
    } else if (mouseHeld_) {
        if (Input::GetMouseButton(0)) {
            pointer = Vector2(Input::mousePosition());
        } else {
            Release();
        }
    }
    if (!pointer) {
        for (const Touch& t : InputSystem::touches()) {
            if (t.phase == TouchPhase::Began && onBase(t.position)) {
                finger_ = t.fingerId;
                pointer = t.position;
                break;
            }
        }
    }
    if (!pointer && Input::GetMouseButtonDown(0) && onBase(Vector2(Input::mousePosition()))) {
        mouseHeld_ = true;
        pointer = Vector2(Input::mousePosition());
    }
    if (!pointer) return;

    Vector2 v = (*pointer - center) / radius;
    if (v.sqrMagnitude() > 1.0f) v = v.normalized();
    value_ = v.magnitude() < deadZone ? Vector2::zero() : v;
}

}  // namespace engine

GRAVIK_REFLECT(engine::VirtualJoystick, "VirtualJoystick") {
    type.Base<engine::Behaviour>()
        .Field("center", &engine::VirtualJoystick::center)
        .Field("radius", &engine::VirtualJoystick::radius)
        .Field("handleRange", &engine::VirtualJoystick::handleRange)
        .Field("deadZone", &engine::VirtualJoystick::deadZone);
}
