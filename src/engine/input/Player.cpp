/*
 * Turns the raw state of the controllers into per-action values once per poll and answers queries
 * from that stored result. Update reads the enabled bindings of the enabled maps, merges them into
 * one value per action and derives the pressed flags and times; the getters only look at what it
 * left behind, so their answers do not change between polls. The other half edits the maps:
 * rebinding, adding and relabelling change the bindings in place, and the next Update picks them
 * up. Bindings refer to actions by id, and an id without state reads as idle.
 */
#include "engine/input/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// An action counts as pressed from halfway along its axis on; a key or button reads 1.
constexpr float kPressThreshold = 0.5f;

// The range picks half of an axis and makes it positive, then the pole decides the direction of
// the action. A stick at -0.8 with the Negative range reads 0.8, and with a Negative pole as well
// it contributes -0.8. The range is ignored for elements that are not axes.
float BindingValue(const Controller& controller, const ActionBinding& binding) {
    float v = controller.GetAxisRawById(binding.elementId);
    if (binding.elementType == ElementType::Axis) {
        if (binding.axisRange == AxisRange::Positive) v = std::max(v, 0.0f);
        if (binding.axisRange == AxisRange::Negative) v = std::max(-v, 0.0f);
    }
    return binding.pole == Pole::Negative ? -v : v;
}

}  // namespace

const char* ControllerTypeName(ControllerType type) {
    switch (type) {
        case ControllerType::Keyboard:
            return "keyboard";
        case ControllerType::Mouse:
            return "mouse";
        case ControllerType::Joystick:
            return "joystick";
    }
    return "keyboard";
}

const Player::ActionState* Player::StateOf(int actionId) const {
    auto it = actions_.find(actionId);
    return it == actions_.end() ? nullptr : &it->second;
}

bool Player::GetButton(int actionId) const {
    const ActionState* s = StateOf(actionId);
    return s && s->pressed;
}

bool Player::GetButtonDown(int actionId) const {
    const ActionState* s = StateOf(actionId);
    return s && s->pressed && !s->wasPressed;
}

bool Player::GetButtonUp(int actionId) const {
    const ActionState* s = StateOf(actionId);
    return s && !s->pressed && s->wasPressed;
}

// While the action is down this grows with each poll. In the one poll where it has just gone up it
// gives the length of the finished press, so a caller can tell a tap from a hold at release; after
// that it is 0.
float Player::GetButtonTimePressed(int actionId) const {
    const ActionState* s = StateOf(actionId);
    if (!s) return 0.0f;
    if (s->pressed) return static_cast<float>(now_ - s->pressedAt);
    return s->wasPressed ? s->heldFor : 0.0f;
}

float Player::GetAxisRaw(int actionId) const {
    const ActionState* s = StateOf(actionId);
    return s ? s->value : 0.0f;
}

float Player::GetAxisRaw(std::string_view actionName) const {
    const InputAction* action = InputSystem::FindAction(actionName);
    return action ? GetAxisRaw(action->id) : 0.0f;
}

Vector2 Player::GetAxis2DRaw(int xActionId, int yActionId) const {
    return {GetAxisRaw(xActionId), GetAxisRaw(yActionId)};
}

// The pointers lead into maps_ itself, so they go stale when that vector grows or is replaced.
// Joystick maps are left out entirely while no gamepad is assigned.
std::vector<ControllerMap*> Player::maps() {
    std::vector<ControllerMap*> out;
    for (ControllerType type : {ControllerType::Joystick, ControllerType::Keyboard, ControllerType::Mouse}) {
        if (type == ControllerType::Joystick && joysticks_.empty()) continue;
        for (auto& map : maps_)
            if (map.controllerType == type) out.push_back(&map);
    }
    return out;
}

std::vector<const ControllerMap*> Player::maps() const {
    auto mutableMaps = const_cast<Player*>(this)->maps();
    return {mutableMaps.begin(), mutableMaps.end()};
}

ControllerMap* Player::FindMap(ControllerType type, int categoryId, int layoutId) {
    for (auto& map : maps_)
        if (map.controllerType == type && map.categoryId == categoryId && map.layoutId == layoutId)
            return &map;
    return nullptr;
}

void Player::SetMapsEnabled(int categoryId, bool enabled) {
    for (auto& map : maps_)
        if (map.categoryId == categoryId) map.enabled = enabled;
}

// The results point into the maps' binding vectors; AddBinding on the same map may move them, so
// don't keep them across it.
std::vector<ActionBinding*> Player::BindingsOf(int actionId, bool includeDisabled) {
    std::vector<ActionBinding*> out;
    for (ControllerMap* map : maps()) {
        if (!includeDisabled && !map->enabled) continue;
        for (auto& b : map->bindings)
            if (b.actionId == actionId && (includeDisabled || b.enabled)) out.push_back(&b);
    }
    return out;
}

const ActionBinding* Player::FirstBinding(int actionId, bool includeDisabled) const {
    auto all = const_cast<Player*>(this)->BindingsOf(actionId, includeDisabled);
    return all.empty() ? nullptr : all.front();
}

// Searches maps_ directly instead of going through maps(), so asking for the Joystick type finds a
// binding even while no gamepad is assigned, which the overload without a type does not.
const ActionBinding* Player::FirstBinding(int actionId, ControllerType type, bool includeDisabled) const {
    for (const auto& map : maps_) {
        if (map.controllerType != type || (!includeDisabled && !map.enabled)) continue;
        for (const auto& b : map.bindings)
            if (b.actionId == actionId && (includeDisabled || b.enabled)) return &b;
    }
    return nullptr;
}

bool Player::Rebind(int bindingId, std::string_view elementIdentifier) {
    for (auto& map : maps_) {
        for (auto& b : map.bindings) {
            if (b.id != bindingId) continue;
            // The first gamepad's style selects the element list, so the label stored below
            // matches what is printed on that pad.
            const PadStyle style = joysticks_.empty() ? PadStyle::Generic : joysticks_.front()->style();
            const auto elements = ElementsOf(map.controllerType, style);
            const ControllerElement* e = FindElementIn(elements, elementIdentifier);
            if (!e) {
                Log::Warning(Format("INPUT: cannot rebind to '{0}': the {1} has no such element",
                                    elementIdentifier, ControllerTypeName(map.controllerType)));
                return false;
            }
            const InputAction* action = InputSystem::FindAction(b.actionId);
            if (e->type == ElementType::Axis && action && action->type == ActionType::Button &&
                b.axisRange == AxisRange::Full) {
                // A full axis has no rest position to release a button from; take its positive half.
                b.axisRange = AxisRange::Positive;
            }
            // These four fields describe one element and must change together: Update reads the id
            // and type, while the identifier and name are kept for the element's text. The action,
            // pole and binding id stay as they were.
            b.elementId = e->id;
            b.elementType = e->type;
            b.elementIdentifier = e->identifier;
            b.elementName = e->label;
            return true;
        }
    }
    Log::Warning(Format("INPUT: player {0} has no binding {1} to rebind", id_, bindingId));
    return false;
}

// Ids count up from 1 per player and are not reused, which lets Rebind find a binding by id alone
// across all maps. The id and controller type passed in are overwritten.
void Player::AddBinding(ControllerMap& map, ActionBinding binding) {
    binding.id = nextBindingId_++;
    binding.controllerType = map.controllerType;
    map.bindings.push_back(std::move(binding));
}

void Player::RelabelJoystickBindings() {
    const Controller* first = joysticks_.empty() ? nullptr : joysticks_.front();
    const auto generic = ElementsOf(ControllerType::Joystick, PadStyle::Generic);
    for (auto& map : maps_) {
        if (map.controllerType != ControllerType::Joystick) continue;
        for (auto& b : map.bindings) {
            if (first) {
                b.elementName = first->ElementLabel(b.elementId);
                continue;
            }
            // An element the generic list lacks keeps the label it had.
            for (const auto& e : generic)
                if (e.id == b.elementId) b.elementName = e.label;
        }
    }
}

void Player::Update(const Controller& keyboard, const Controller& mouse, double now) {
    now_ = now;
    // Per action: the strongest push over the controllers, each controller's bindings summed.
    std::unordered_map<int, float> values;
    auto consider = [&](const ControllerMap& map, const Controller& controller) {
        // The sums cover one map on one controller. Keys giving 1 and -1 to the same action there
        // cancel to 0, and two giving 1 are clamped to 1. Results of other maps or pads are not
        // added but compete by magnitude: -0.9 beats 0.6, and on a tie the earlier one stays.
        std::unordered_map<int, float> sums;
        for (const auto& b : map.bindings)
            if (b.enabled) sums[b.actionId] += BindingValue(controller, b);
        for (auto [action, sum] : sums) {
            sum = std::clamp(sum, -1.0f, 1.0f);
            float& best = values[action];
            if (std::fabs(sum) > std::fabs(best)) best = sum;
        }
    };
    for (const auto& map : maps_) {
        if (!map.enabled) continue;
        switch (map.controllerType) {
            case ControllerType::Keyboard:
                consider(map, keyboard);
                break;
            case ControllerType::Mouse:
                consider(map, mouse);
                break;
            case ControllerType::Joystick:
                for (const Controller* pad : joysticks_) consider(map, *pad);
                break;
        }
    }
    // The old pressed flag has to be saved before the new one is computed, since GetButtonDown and
    // GetButtonUp compare the two. A second Update in the same frame would therefore erase the
    // edges.
    for (auto& [id, state] : actions_) {
        state.wasPressed = state.pressed;
        state.value = 0.0f;
    }
    // Adds idle state for actions not seen yet and leaves existing entries alone, so a held button
    // keeps its start time.
    for (const auto& action : InputSystem::actions()) actions_.try_emplace(action.id);
    for (auto& [id, state] : actions_) {
        auto it = values.find(id);
        state.value = it == values.end() ? 0.0f : it->second;
        const bool pressed = std::fabs(state.value) >= kPressThreshold;
        // Both time stamps depend on the previous pressed flag, so they come before it is
        // overwritten. A press at 2.0 s released at 2.5 s stores heldFor as 0.5.
        if (pressed && !state.pressed) state.pressedAt = now;
        if (!pressed && state.pressed) state.heldFor = static_cast<float>(now - state.pressedAt);
        state.pressed = pressed;
    }

    // The last active controller: the one a button went down on, or a stick was pushed on.
    auto active = [](const Controller& c) {
        if (c.GetAnyButtonDown()) return true;
        for (const auto& e : c.elements())
            if (e.type == ElementType::Axis && c.GetButtonDownById(e.id)) return true;
        return false;
    };
    // Later checks overwrite earlier ones: with input on several devices in one poll, the keyboard
    // wins over the mouse and the mouse over the pads. Without new input the previous controller
    // stays.
    for (const Controller* pad : joysticks_)
        if (active(*pad)) lastActive_ = pad;
    if (active(mouse)) lastActive_ = &mouse;
    if (active(keyboard)) lastActive_ = &keyboard;
}

}  // namespace engine
