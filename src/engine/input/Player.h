#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/input/InputMaps.h"

namespace engine {

// Someone playing: the maps that bind controller elements to actions, the controllers assigned to
// them, and the state of every action as of the last poll. The keyboard and the mouse belong to
// every player; gamepads are assigned to player 0 as they connect.
class Player {
public:
    static constexpr int SystemId = 9999999;

    Player(int id, std::string name) : id_(id), name_(std::move(name)) {}

    int id() const { return id_; }
    const std::string& name() const { return name_; }

    // Actions, through the enabled bindings of the enabled maps. An unknown id reads as idle.
    bool GetButton(int actionId) const;
    bool GetButtonDown(int actionId) const;
    bool GetButtonUp(int actionId) const;
    // As Controller::GetButtonTimePressedById, for the action.
    float GetButtonTimePressed(int actionId) const;
    // From -1 to 1, unsmoothed and without a dead zone. Keys on the two poles of an axis cancel;
    // of several controllers the one pushed furthest wins.
    float GetAxisRaw(int actionId) const;
    // By the action's name or descriptive name ("Move_Vertically", "Move Vertically").
    float GetAxisRaw(std::string_view actionName) const;
    Vector2 GetAxis2DRaw(int xActionId, int yActionId) const;

    // Every map of the player in lookup order: the joystick maps while a gamepad is assigned (the
    // device in the player's hands names the controls), then keyboard, then mouse.
    std::vector<ControllerMap*> maps();
    std::vector<const ControllerMap*> maps() const;
    ControllerMap* FindMap(ControllerType type, int categoryId, int layoutId);
    // Enables or disables every map of the category, of every controller type.
    void SetMapsEnabled(int categoryId, bool enabled);

    // The bindings of the action in every map, in lookup order.
    std::vector<ActionBinding*> BindingsOf(int actionId, bool includeDisabled = true);
    // The first binding of the action; disabled maps and bindings count only when asked. Null
    // when there is none.
    const ActionBinding* FirstBinding(int actionId, bool includeDisabled = true) const;
    const ActionBinding* FirstBinding(int actionId, ControllerType type, bool includeDisabled = true) const;

    // Gives the binding another element of its controller type. False, with a log line, when the
    // binding or the element does not exist or the element's kind cannot drive the binding.
    bool Rebind(int bindingId, std::string_view elementIdentifier);

    const std::vector<Controller*>& joysticks() const { return joysticks_; }
    bool hasJoystick() const { return !joysticks_.empty(); }
    // The controller the player last pressed something on; null before any input.
    const Controller* lastActiveController() const { return lastActive_; }

private:
    friend class InputSystem;
    friend struct InputSystemInternals;

    struct ActionState {
        float value = 0.0f;
        bool pressed = false;
        bool wasPressed = false;
        double pressedAt = 0.0;
        float heldFor = 0.0f;
    };

    const ActionState* StateOf(int actionId) const;
    // Poll step: recomputes every action from the controllers.
    void Update(const Controller& keyboard, const Controller& mouse, double now);
    // Joystick labels follow the first gamepad; without one, the generic names.
    void RelabelJoystickBindings();
    void AddBinding(ControllerMap& map, ActionBinding binding);

    int id_;
    std::string name_;
    std::vector<ControllerMap> maps_;  // every controller type, in the order loaded
    std::vector<Controller*> joysticks_;
    const Controller* lastActive_ = nullptr;
    std::unordered_map<int, ActionState> actions_;
    int nextBindingId_ = 1;
    double now_ = 0.0;
};

}  // namespace engine
