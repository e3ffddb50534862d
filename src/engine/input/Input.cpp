/*
 * Answers reads of keys, mouse, pads and touches mostly from the device state that InputSystem
 * holds, so two reads between the same polls agree. Key codes and mouse button numbers are turned
 * into element ids first, and the named axes combine keyboard and pads. The mouse position falls
 * through a chain of sources, starting with the override that SetMousePositionOverride leaves in
 * this file's shared variable and ending with SDL itself.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
std::optional<Vector3> mouseOverride;

// A number outside 0 to 4 gives -1, which is none of the MouseElement ids.
int MouseElementOf(int button) {
    switch (button) {
        case 0:
            return MouseElement::LeftButton;
        case 1:
            return MouseElement::RightButton;
        case 2:
            return MouseElement::MiddleButton;
        case 3:
            return MouseElement::Button4;
        case 4:
            return MouseElement::Button5;
        default:
            return -1;
    }
}

// Keys on the two sides cancel; the gamepad stick wins when it is pushed further.
float KeyAndStickAxis(KeyCode negativeA, KeyCode negativeB, KeyCode positiveA, KeyCode positiveB, int stick) {
    const Controller& k = InputSystem::keyboard();
    auto held = [&](KeyCode key) { return k.GetButtonById(static_cast<int>(key)); };
    float value = 0.0f;
    // Two keys for the same direction count once: A and the left arrow together give -1, not -2.
    if (held(positiveA) || held(positiveB)) value += 1.0f;
    if (held(negativeA) || held(negativeB)) value -= 1.0f;
    for (const Controller* pad : InputSystem::joysticks()) {
        const float v = pad->GetAxisRawById(stick);
        // The comparison is strict, so a tie keeps the earlier value: a held D (1) stands against
        // a stick at -1. With no key held, or opposite keys cancelling to 0, even a stick at -0.3
        // takes over. Among several pads the largest deflection wins.
        if (std::fabs(v) > std::fabs(value)) value = v;
    }
    return value;
}

}  // namespace

Vector3 Input::mousePosition() {
    if (mouseOverride) return *mouseOverride;
    if (InputSystem::hasMousePosition()) {
        const Vector2 p = InputSystem::mousePosition();
        return {p.x, p.y, 0.0f};
    }
    // SDL's window queries need the video subsystem, which a headless run may not have started.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return Vector3::zero();
    SDL_Window* window = SDL_GetMouseFocus();
    if (!window) return Vector3::zero();
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // SDL counts rows from the top.
    return {static_cast<float>(x), static_cast<float>(height - y), 0.0f};
}

void Input::SetMousePositionOverride(std::optional<Vector3> position) {
    mouseOverride = position;
}

bool Input::GetKey(KeyCode key) {
    return InputSystem::keyboard().GetButtonById(static_cast<int>(key));
}

bool Input::GetKeyDown(KeyCode key) {
    return InputSystem::keyboard().GetButtonDownById(static_cast<int>(key));
}

bool Input::GetKeyUp(KeyCode key) {
    return InputSystem::keyboard().GetButtonUpById(static_cast<int>(key));
}

bool Input::GetMouseButton(int button) {
    return InputSystem::mouse().GetButtonById(MouseElementOf(button));
}

bool Input::GetMouseButtonDown(int button) {
    return InputSystem::mouse().GetButtonDownById(MouseElementOf(button));
}

bool Input::GetMouseButtonUp(int button) {
    return InputSystem::mouse().GetButtonUpById(MouseElementOf(button));
}

Vector2 Input::mouseScrollDelta() {
    return {0.0f, InputSystem::mouse().GetAxisRawById(MouseElement::Wheel)};
}

float Input::GetAxisRaw(std::string_view axisName) {
    if (axisName == "Horizontal")
        return KeyAndStickAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D,
                               PadElement::LeftStickX);
    if (axisName == "Vertical")
        return KeyAndStickAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W,
                               PadElement::LeftStickY);
    if (axisName == "Mouse ScrollWheel") return InputSystem::mouse().GetAxisRawById(MouseElement::Wheel);
    // Names are matched exactly, so "horizontal" counts as unknown. The set lives as long as the
    // process, and insert reports true just for a name it did not yet hold, which keeps a read
    // repeated per frame from flooding the log.
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(std::string(axisName)).second)
        Log::Warning(
            Format("INPUT: there is no axis '{0}' (Horizontal, Vertical, Mouse ScrollWheel)", axisName));
    return 0.0f;
}

int Input::touchCount() {
    return static_cast<int>(InputSystem::touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = InputSystem::touches();
    // The negative test must come before the cast to size_t below, where -1 would turn into a huge
    // index.
    if (index < 0 || index >= static_cast<int>(touches.size())) return {};
    return touches[static_cast<size_t>(index)];
}

}  // namespace engine
