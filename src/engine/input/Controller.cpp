/*
 * Holds the state of one input device and answers queries about its buttons and axes. A poll goes
 * BeginPoll, then SetButton and SetAxis for what happened, then EndPoll; BeginPoll saves the old
 * pressed flags, and the down and up queries compare them with the new ones. States lie in the
 * same order as the elements, and an index maps element ids to positions in both. The functions at
 * the end build the element lists for keyboard, mouse and pad.
 */
#include "engine/input/Controller.h"

#include <cmath>

#include "engine/input/KeyCode.h"

namespace engine {
namespace {

// An axis counts as a held button from halfway on.
constexpr float kAxisPressThreshold = 0.5f;

}  // namespace

Controller::Controller(ControllerType type, int id, std::string name, std::vector<ControllerElement> elements)
    : type_(type), id_(id), name_(std::move(name)), elements_(std::move(elements)) {
    states_.resize(elements_.size());
    // Positions rather than pointers, so one entry serves both elements_ and states_. If an id
    // occurs twice, the later element wins in lookups by id.
    for (size_t i = 0; i < elements_.size(); ++i) index_[elements_[i].id] = i;
}

const ControllerElement* Controller::FindElement(int id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &elements_[it->second];
}

const ControllerElement* Controller::FindElement(std::string_view identifier) const {
    return FindElementIn(elements_, identifier);
}

const ControllerElement* FindElementIn(const std::vector<ControllerElement>& elements,
                                       std::string_view identifier) {
    for (const auto& e : elements)
        if (SameIdentifier(e.identifier, identifier)) return &e;
    return nullptr;
}

std::string Controller::ElementLabel(int id) const {
    const ControllerElement* e = FindElement(id);
    return e ? e->label : std::string();
}

const Controller::State* Controller::StateOf(int id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &states_[it->second];
}

Controller::State* Controller::StateOf(int id) {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &states_[it->second];
}

bool Controller::GetButtonById(int id) const {
    const State* s = StateOf(id);
    return s && s->pressed;
}

bool Controller::GetButtonDownById(int id) const {
    const State* s = StateOf(id);
    // True only for the poll in which the press arrived, since the next BeginPoll copies pressed
    // into wasPressed.
    return s && s->pressed && !s->wasPressed;
}

bool Controller::GetButtonUpById(int id) const {
    const State* s = StateOf(id);
    return s && !s->pressed && s->wasPressed;
}

float Controller::GetButtonTimePressedById(int id) const {
    const State* s = StateOf(id);
    if (!s) return 0.0f;
    if (s->pressed) return static_cast<float>(now_ - s->pressedAt);
    // In the poll of the release this still gives the full hold: pressed at 10.0 and let go at
    // 10.5, it returns 0.5, then 0 from the next poll on.
    return s->wasPressed ? s->heldFor : 0.0f;
}

float Controller::GetAxisRawById(int id) const {
    const State* s = StateOf(id);
    return s ? s->value : 0.0f;
}

// Axes are left out although they too have a pressed flag, so a stick pushed past halfway does not
// count as a button.
bool Controller::GetAnyButton() const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (elements_[i].type == ElementType::Button && states_[i].pressed) return true;
    return false;
}

bool Controller::GetAnyButtonDown() const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (elements_[i].type == ElementType::Button && states_[i].pressed && !states_[i].wasPressed)
            return true;
    return false;
}

// Call this before the frame's input is fed in: run afterwards, it would copy the new flags over
// the old ones and hide the frame's downs and ups.
void Controller::BeginPoll() {
    for (size_t i = 0; i < states_.size(); ++i) {
        State& s = states_[i];
        s.wasPressed = s.pressed;
        s.changed = false;
        // The wheel reports movement, not a position: it rests at 0 unless it turned this frame.
        if (type_ == ControllerType::Mouse && elements_[i].id == MouseElement::Wheel) s.value = 0.0f;
    }
}

// Returns false when the event was not applied and has to be offered again in a later poll. With a
// press and a release in one poll, the press is taken and the release gets false, so the press
// shows for a frame instead of cancelling out unseen.
bool Controller::SetButton(int id, bool pressed, double now) {
    State* s = StateOf(id);
    if (!s) return true;  // not an element of this device: nothing to wait for
    // A repeat of the current state leaves pressedAt alone, so the hold time keeps counting.
    if (s->pressed == pressed) return true;
    if (s->changed) return false;
    s->changed = true;
    s->pressed = pressed;
    s->value = pressed ? 1.0f : 0.0f;
    if (pressed) {
        s->pressedAt = now;
    } else {
        s->heldFor = static_cast<float>(now - s->pressedAt);
    }
    return true;
}

void Controller::SetAxis(int id, float value) {
    State* s = StateOf(id);
    if (!s) return;
    if (type_ == ControllerType::Mouse && id == MouseElement::Wheel)
        value += s->value;  // several turns a frame
    s->value = value;
    // The sign does not matter: -0.6 counts as pressed and 0.4 does not. Unlike SetButton, this
    // accepts several crossings in one poll, with the newest position replacing the last.
    const bool pressed = std::fabs(value) >= kAxisPressThreshold;
    if (pressed != s->pressed) {
        s->pressed = pressed;
        s->changed = true;
        if (pressed) {
            // No time is passed in, so the press is stamped with the time of the last EndPoll.
            s->pressedAt = now_;
        } else {
            s->heldFor = static_cast<float>(now_ - s->pressedAt);
        }
    }
}

void Controller::EndPoll(double now) {
    now_ = now;
}

std::vector<ControllerElement> KeyboardElements() {
    std::vector<ControllerElement> out;
// The key list applies this macro to its keys; #id turns the key's name into the identifier, and
// value becomes the element id.
#define GRAVIK_KEY_ELEMENT(id, label, value) out.push_back({value, #id, label, ElementType::Button});
    GRAVIK_KEYS(GRAVIK_KEY_ELEMENT)
#undef GRAVIK_KEY_ELEMENT
    return out;
}

std::vector<ControllerElement> MouseElements() {
    return {
        {MouseElement::LeftButton, "LeftButton", "Left Mouse Button", ElementType::Button},
        {MouseElement::RightButton, "RightButton", "Right Mouse Button", ElementType::Button},
        {MouseElement::MiddleButton, "MiddleButton", "Middle Mouse Button", ElementType::Button},
        {MouseElement::Button4, "Button4", "Mouse Button 4", ElementType::Button},
        {MouseElement::Button5, "Button5", "Mouse Button 5", ElementType::Button},
        {MouseElement::Wheel, "Wheel", "Mouse Wheel", ElementType::Axis},
    };
}

// Only the labels depend on the style. Ids and identifiers stay the same, so a lookup by either
// works across styles.
std::vector<ControllerElement> PadElements(PadStyle style) {
    // Face-button labels by position: south, east, west, north.
    const char* face[4] = {"A", "B", "X", "Y"};
    if (style == PadStyle::PlayStation) {
        face[0] = "Cross", face[1] = "Circle", face[2] = "Square", face[3] = "Triangle";
    } else if (style == PadStyle::Nintendo) {
        face[0] = "B", face[1] = "A", face[2] = "Y", face[3] = "X";
    }
    const bool ps = style == PadStyle::PlayStation;
    using E = ElementType;
    return {
        {PadElement::South, "South", face[0], E::Button},
        {PadElement::East, "East", face[1], E::Button},
        {PadElement::West, "West", face[2], E::Button},
        {PadElement::North, "North", face[3], E::Button},
        {PadElement::Back, "Back", ps ? "Share" : "Back", E::Button},
        {PadElement::Guide, "Guide", "Guide", E::Button},
        {PadElement::Start, "Start", ps ? "Options" : "Start", E::Button},
        {PadElement::LeftStickButton, "LeftStickButton", ps ? "L3" : "Left Stick Button", E::Button},
        {PadElement::RightStickButton, "RightStickButton", ps ? "R3" : "Right Stick Button", E::Button},
        {PadElement::LeftShoulder, "LeftShoulder", ps ? "L1" : "Left Shoulder", E::Button},
        {PadElement::RightShoulder, "RightShoulder", ps ? "R1" : "Right Shoulder", E::Button},
        {PadElement::DPadUp, "DPadUp", "D-Pad Up", E::Button},
        {PadElement::DPadDown, "DPadDown", "D-Pad Down", E::Button},
        {PadElement::DPadLeft, "DPadLeft", "D-Pad Left", E::Button},
        {PadElement::DPadRight, "DPadRight", "D-Pad Right", E::Button},
        {PadElement::LeftStickX, "LeftStickX", "Left Stick X", E::Axis},
        {PadElement::LeftStickY, "LeftStickY", "Left Stick Y", E::Axis},
        {PadElement::RightStickX, "RightStickX", "Right Stick X", E::Axis},
        {PadElement::RightStickY, "RightStickY", "Right Stick Y", E::Axis},
        {PadElement::LeftTrigger, "LeftTrigger", ps ? "L2" : "Left Trigger", E::Axis},
        {PadElement::RightTrigger, "RightTrigger", ps ? "R2" : "Right Trigger", E::Axis},
    };
}

std::vector<ControllerElement> ElementsOf(ControllerType type, PadStyle style) {
    switch (type) {
        case ControllerType::Keyboard:
            return KeyboardElements();
        case ControllerType::Mouse:
            return MouseElements();
        case ControllerType::Joystick:
            return PadElements(style);
    }
    // Reached only for a value outside the cases above, which gets an empty element list.
    return {};
}

}  // namespace engine
