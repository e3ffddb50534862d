#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Enum.h"

namespace engine {

GRAVIK_ENUM(ControllerType, int, (Keyboard, 0), (Mouse, 1), (Joystick, 2));
GRAVIK_ENUM(ElementType, int, (Button, 0), (Axis, 1));

// How a gamepad names its face buttons; decides the element labels.
GRAVIK_ENUM(PadStyle, int, (Generic, 0), (PlayStation, 1), (Nintendo, 2));

// The element ids of the three kinds of controller lie in separate ranges, so an id taken from a
// binding of one kind never matches an element of another by accident.
namespace MouseElement {
constexpr int LeftButton = 600;
constexpr int RightButton = 601;
constexpr int MiddleButton = 602;
constexpr int Button4 = 603;
constexpr int Button5 = 604;
constexpr int Wheel = 610;  // scroll this frame: positive away from the player
}  // namespace MouseElement

namespace PadElement {
// Face buttons by position.
constexpr int South = 700;
constexpr int East = 701;
constexpr int West = 702;
constexpr int North = 703;
constexpr int Back = 704;
constexpr int Guide = 705;
constexpr int Start = 706;
constexpr int LeftStickButton = 707;
constexpr int RightStickButton = 708;
constexpr int LeftShoulder = 709;
constexpr int RightShoulder = 710;
constexpr int DPadUp = 711;
constexpr int DPadDown = 712;
constexpr int DPadLeft = 713;
constexpr int DPadRight = 714;
// Sticks from -1 to 1, up and right positive; triggers from 0 to 1.
constexpr int LeftStickX = 720;
constexpr int LeftStickY = 721;
constexpr int RightStickX = 722;
constexpr int RightStickY = 723;
constexpr int LeftTrigger = 724;
constexpr int RightTrigger = 725;
}  // namespace PadElement

struct ControllerElement {
    int id = 0;
    std::string identifier;  // stable, used in files and scripts: "LeftShift", "South"
    std::string label;       // shown to the player: "Left Shift", "Cross"
    ElementType type = ElementType::Button;
};

// One input device and the state of its elements as of the last poll. Buttons read 0 or 1, axes
// their raw value. "Down" and "up" hold for the one frame in which the change was polled.
class Controller {
public:
    Controller(ControllerType type, int id, std::string name, std::vector<ControllerElement> elements);

    ControllerType type() const { return type_; }
    // Keyboard and mouse are 0; joysticks count up from 0 in order of connection.
    int id() const { return id_; }
    const std::string& name() const { return name_; }
    // The device model's identifier (joysticks; empty otherwise).
    const std::string& hardwareGuid() const { return guid_; }
    PadStyle style() const { return style_; }
    bool isConnected() const { return connected_; }

    const std::vector<ControllerElement>& elements() const { return elements_; }
    const ControllerElement* FindElement(int id) const;
    const ControllerElement* FindElement(std::string_view identifier) const;  // ignoring case
    // The element's label, empty for an id the controller does not have.
    std::string ElementLabel(int id) const;

    bool GetButtonById(int id) const;
    bool GetButtonDownById(int id) const;
    bool GetButtonUpById(int id) const;
    // Seconds the element has been held as of the last poll (0 in the frame it went down); in the
    // frame it was released, how long it was held; 0 otherwise.
    float GetButtonTimePressedById(int id) const;
    float GetAxisRawById(int id) const;
    // Some button is held, or went down this frame.
    bool GetAnyButton() const;
    bool GetAnyButtonDown() const;

private:
    friend class InputSystem;
    friend struct InputSystemInternals;

    struct State {
        float value = 0.0f;
        bool pressed = false;
        bool wasPressed = false;
        bool changed = false;  // moved by an event in the current poll
        double pressedAt = 0.0;
        float heldFor = 0.0f;
    };

    const State* StateOf(int id) const;
    State* StateOf(int id);
    // Poll steps (InputSystem).
    void BeginPoll();
    // False when the element already changed in this poll, so the event must wait a frame.
    bool SetButton(int id, bool pressed, double now);
    void SetAxis(int id, float value);
    void EndPoll(double now);

    ControllerType type_;
    int id_;
    std::string name_;
    std::string guid_;
    PadStyle style_ = PadStyle::Generic;
    bool connected_ = true;
    int deviceId_ = -1;  // the back end's id of the device (joysticks)
    double now_ = 0.0;
    std::vector<ControllerElement> elements_;
    std::vector<State> states_;
    std::unordered_map<int, size_t> index_;
};

// The elements of each kind of controller, with their labels.
std::vector<ControllerElement> KeyboardElements();
std::vector<ControllerElement> MouseElements();
std::vector<ControllerElement> PadElements(PadStyle style);
std::vector<ControllerElement> ElementsOf(ControllerType type, PadStyle style = PadStyle::Generic);
// By identifier, ignoring case; null when absent.
const ControllerElement* FindElementIn(const std::vector<ControllerElement>& elements,
                                       std::string_view identifier);

}  // namespace engine
