#pragma once
#include <string>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/input/Controller.h"

namespace engine {

GRAVIK_ENUM(ActionType, int, (Axis, 0), (Button, 1));

// A named thing the player does, by the integer id game code asks for.
struct InputAction {
    int id = 0;
    std::string name;             // "Build_Tower_1"
    std::string descriptiveName;  // "Build Tower 1"
    ActionType type = ActionType::Button;
    int categoryId = 0;
};

struct InputCategory {
    int id = 0;
    std::string name;
};

// Which part of an axis element drives a binding.
GRAVIK_ENUM(AxisRange, int, (Full, 0), (Positive, 1), (Negative, 2));
// The sign a binding gives its action's value: a key bound with the negative pole pushes an
// axis action towards -1.
GRAVIK_ENUM(Pole, int, (Positive, 0), (Negative, 1));

// One element of a controller bound to one action.
struct ActionBinding {
    int id = 0;  // unique within its player; remapping names a binding by it
    int actionId = 0;
    ControllerType controllerType = ControllerType::Keyboard;
    int elementId = 0;
    ElementType elementType = ElementType::Button;
    // The element's identifier ("LeftShift") and its label for the player ("Left Shift"; on a
    // joystick map, as the player's first gamepad names it).
    std::string elementIdentifier;
    std::string elementName;
    AxisRange axisRange = AxisRange::Full;
    Pole pole = Pole::Positive;
    bool enabled = true;
};

// The bindings of one kind of controller for one category of actions and one layout. A joystick
// map serves every gamepad its player holds.
struct ControllerMap {
    ControllerType controllerType = ControllerType::Keyboard;
    int categoryId = 0;
    int layoutId = 0;
    bool enabled = true;
    std::vector<ActionBinding> bindings;
};

const char* ControllerTypeName(ControllerType type);  // "keyboard", "mouse", "joystick"

}  // namespace engine
