#pragma once
#include <string>

#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/input/Controller.h"

namespace engine {

// One change reported by a device, in the order it happened. The window's back end, the input
// script and tests queue these; the next poll applies them.
struct InputEvent {
    GRAVIK_NESTED_ENUM(Kind, int, (KeyDown, 0), (KeyUp, 1), (MouseButtonDown, 2), (MouseButtonUp, 3),
                       (MouseMove, 4), (MouseWheel, 5), (PadConnected, 6), (PadDisconnected, 7),
                       (PadButtonDown, 8), (PadButtonUp, 9), (PadAxis, 10), (TouchDown, 11), (TouchMove, 12),
                       (TouchUp, 13));
    Kind kind = Kind::KeyDown;
    int element = 0;           // key code, mouse element or pad element id
    int device = 0;            // the back end's pad id, or the finger
    float value = 0.0f;        // pad axis value, wheel turn
    Vector2 position{};        // mouse and touch, screen pixels from the bottom left
    std::string name;          // pad connected: the model's name
    std::string hardwareGuid;  // pad connected: the model's identifier
    PadStyle style = PadStyle::Generic;

    static InputEvent Key(int key, bool down) { return Make(down ? Kind::KeyDown : Kind::KeyUp, key, 0); }
    static InputEvent MouseButton(int element, bool down) {
        return Make(down ? Kind::MouseButtonDown : Kind::MouseButtonUp, element, 0);
    }
    static InputEvent MouseMove(Vector2 position) { return Make(Kind::MouseMove, 0, 0, 0.0f, position); }
    static InputEvent Wheel(float turn) { return Make(Kind::MouseWheel, 0, 0, turn); }
    static InputEvent PadButton(int device, int element, bool down) {
        return Make(down ? Kind::PadButtonDown : Kind::PadButtonUp, element, device);
    }
    static InputEvent PadAxis(int device, int element, float value) {
        return Make(Kind::PadAxis, element, device, value);
    }
    static InputEvent Touch(Kind kind, int finger, Vector2 position) {
        return Make(kind, 0, finger, 0.0f, position);
    }
    static InputEvent PadConnected(int device, std::string name, std::string guid, PadStyle style) {
        InputEvent e = Make(Kind::PadConnected, 0, device);
        e.name = std::move(name);
        e.hardwareGuid = std::move(guid);
        e.style = style;
        return e;
    }
    static InputEvent PadDisconnected(int device) { return Make(Kind::PadDisconnected, 0, device); }

private:
    static InputEvent Make(Kind kind, int element, int device, float value = 0.0f, Vector2 position = {}) {
        InputEvent e;
        e.kind = kind;
        e.element = element;
        e.device = device;
        e.value = value;
        e.position = position;
        return e;
    }
};

}  // namespace engine
