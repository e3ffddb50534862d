/*
 * Answers input queries by walking player 0's maps down to single elements and asking the
 * controllers directly, while axis values come from the player itself. The two switches live in
 * per-World state; changing one stores the value, applies it to the maps or bindings and then
 * raises its event. Because the button queries skip whatever is disabled, the switches silence
 * them without a check in each query. Hotkey names come from the binding lists instead, which
 * ignore the switches.
 */
#include "services/input/InputManager.h"

#include <algorithm>
#include <functional>

#include "engine/base/Assert.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Views.h"
#include "services/input/InputConsts.h"

using namespace engine;

namespace Gravik {

engine::Event<bool> InputManager::IsGameplayInputEnabledChanged;
engine::Event<bool> InputManager::IsBackButtonEnabledChanged;

namespace {

// Per World: a game that ends inside a conversation leaves the next one's input on.
struct InputSwitches {
    bool gameplay = true;
    bool backButton = true;
};
// Returns a reference into the current World's state, so the setters write through it.
InputSwitches& Switches() {
    return WorldState<InputSwitches>();
}

// May be null, so each caller tests it before use.
Player* Player0() {
    return InputSystem::GetPlayer(InputConsts::Player::Player0);
}

// There is one keyboard and one mouse but any number of joysticks, so a joystick binding is tested
// on all of them.
std::vector<const Controller*> ControllersOf(ControllerType type) {
    switch (type) {
        case ControllerType::Keyboard:
            return {&InputSystem::keyboard()};
        case ControllerType::Mouse:
            return {&InputSystem::mouse()};
        case ControllerType::Joystick:
            return InputSystem::joysticks();
    }
    // A binding of another controller kind has no controller to ask and reads as idle.
    return {};
}

// Every element bound to the action through a map and an element map that are both on, with each
// controller of the element's kind.
void ForEachLiveElement(int actionId, const std::function<void(const Controller&, int)>& visit) {
    Player* player = Player0();
    if (!player) return;
    for (const ControllerMap* map : player->maps()) {
        if (!map->enabled) continue;
        for (const ActionBinding& binding : map->bindings) {
            if (binding.actionId != actionId || !binding.enabled) continue;
            // An element id has meaning only within its controller kind, so a keyboard id is never
            // tried on a mouse.
            for (const Controller* controller : ControllersOf(binding.controllerType))
                visit(*controller, binding.elementId);
        }
    }
}

// The test is a Controller member function, which lets held, pressed and released share one walk.
// After the first hit the walk goes on, but no further element is tested.
bool AnyElement(int actionId, bool (Controller::*test)(int) const) {
    bool any = false;
    ForEachLiveElement(actionId, [&](const Controller& c, int id) { any = any || (c.*test)(id); });
    return any;
}

// No action has this id, so it reads as idle and names no key.
constexpr int kNoAction = -1;

const std::vector<int> kTowerBuildActions = {
    InputConsts::Action::Build_Tower_1, InputConsts::Action::Build_Tower_2,
    InputConsts::Action::Build_Tower_3, InputConsts::Action::Build_Tower_4};

}  // namespace

bool InputManager::IsGameplayInputEnabled() {
    return Switches().gameplay;
}

void InputManager::IsGameplayInputEnabled(bool enabled) {
    if (enabled == Switches().gameplay) return;
    // Stored before the event, so a listener reading the switch sees the new value, and one
    // setting the same value again returns at once instead of recursing.
    Switches().gameplay = enabled;
    if (Player* player = Player0()) player->SetMapsEnabled(InputConsts::Category::Gameplay, enabled);
    IsGameplayInputEnabledChanged.Invoke(enabled);
}

bool InputManager::IsBackButtonEnabled() {
    return Switches().backButton;
}

void InputManager::IsBackButtonEnabled(bool enabled) {
    if (enabled == Switches().backButton) return;
    Switches().backButton = enabled;
    // Switches single bindings rather than whole maps, so other actions in the same maps keep
    // working.
    for (ActionBinding* binding : GetActionElementMaps(InputConsts::Action::UI_Back))
        binding->enabled = enabled;
    // There may be no views at the moment; the bindings are switched and the event is raised all
    // the same.
    if (Views* views = Views::Current()) enabled ? views->EnableBackButton() : views->DisableBackButton();
    IsBackButtonEnabledChanged.Invoke(enabled);
}

std::vector<ActionBinding*> InputManager::GetActionElementMaps(int actionId) {
    Player* player = Player0();
    return player ? player->BindingsOf(actionId, true) : std::vector<ActionBinding*>{};
}

// Follows the order of the bindings and keeps duplicates: an element bound in two maps is listed
// twice.
std::vector<int> InputManager::GetElementIdentifierIds(int actionId) {
    std::vector<int> ids;
    for (const ActionBinding* binding : GetActionElementMaps(actionId)) ids.push_back(binding->elementId);
    return ids;
}

bool InputManager::GetButton(int actionId) {
    return AnyElement(actionId, &Controller::GetButtonById);
}

bool InputManager::GetButtonDown(int actionId) {
    return AnyElement(actionId, &Controller::GetButtonDownById);
}

float InputManager::GetAxisRaw(int actionId) {
    const Player* player = Player0();
    return player ? player->GetAxisRaw(actionId) : 0.0f;
}

// True when any one bound element is released, so with two keys on an action it can be true while
// GetButton still reports the other as held.
bool InputManager::GetButtonUp(int actionId) {
    return AnyElement(actionId, &Controller::GetButtonUpById);
}

// Hold times are not added up: keys held for 0.4 and 1.2 seconds give 1.2.
float InputManager::GetButtonHoldDuration(int actionId) {
    float longest = 0.0f;
    ForEachLiveElement(actionId, [&](const Controller& c, int id) {
        longest = std::max(longest, c.GetButtonTimePressedById(id));
    });
    return longest;
}

bool InputManager::IsJoystickConnected() {
    return !InputSystem::joysticks().empty();
}

Vector3 InputManager::MouseScreenPosition() {
    return Input::mousePosition();
}

Vector3 InputManager::MouseWorldPosition() {
    const Camera* camera = Camera::main();
    if (!camera) return {};
    Vector3 world = camera->ScreenToWorldPoint(Input::mousePosition());
    // Puts the point on the z 0 plane, whatever depth the camera conversion gave it.
    world.z = 0.0f;
    return world;
}

Vector3 InputManager::MouseViewportPosition() {
    const Vector3 screen = Input::mousePosition();
    if (const Camera* camera = Camera::main()) return camera->ScreenToViewportPoint(screen);
    // Without a camera the fraction is of the screen: x 960 on a screen 1920 wide gives 0.5.
    return {screen.x / static_cast<float>(Screen::width()), screen.y / static_cast<float>(Screen::height()),
            0.0f};
}

std::vector<int> InputManager::GetTowerBuildActions() {
    return kTowerBuildActions;
}

int InputManager::GetTowerBuildAction(int index) {
    // The assertion also yields its condition, so a bad index leaves here and never reaches the
    // table.
    if (!GRAVIK_ASSERT(index >= 0 && index < static_cast<int>(kTowerBuildActions.size()),
                       "INPUT: GetTowerBuildAction: slot index out of range (0 to 3)"))
        return kNoAction;
    return kTowerBuildActions[static_cast<size_t>(index)];
}

// Only the first binding is named, even when the action has several.
std::string InputManager::GetHotKey(int actionId) {
    const std::vector<ActionBinding*> maps = GetActionElementMaps(actionId);
    return maps.empty() ? std::string() : maps.front()->elementName;
}

// Slot 0 names the key of Build_Tower_1. A slot out of range becomes kNoAction, which has no
// bindings, and so ends as an empty string.
std::string InputManager::GetTurretHotKey(int index) {
    return GetHotKey(GetTowerBuildAction(index));
}

}  // namespace Gravik
