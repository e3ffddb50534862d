#pragma once
#include <string>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/input/InputMaps.h"
#include "engine/scene/Event.h"

namespace Gravik {

// The game's input facade over player 0 of the input system. Both switches start on and keep their
// values across scene changes.
//
// The button queries test the elements bound to an action, each on the controllers of its own
// kind, through the maps and element maps that are switched on: gameplay input off or the back
// button off reads as nothing here too. The element-map lists and hotkey names cover every map,
// on or off, so screens can name a key while its map is off.
class InputManager {
public:
    // Both switches are kept per World and start on.
    static bool IsGameplayInputEnabled();
    // A change switches player 0's gameplay maps and raises IsGameplayInputEnabledChanged; the same
    // value does nothing.
    static void IsGameplayInputEnabled(bool enabled);
    static bool IsBackButtonEnabled();
    // A change switches player 0's UI_Back element maps and the views' back button, then raises
    // IsBackButtonEnabledChanged.
    static void IsBackButtonEnabled(bool enabled);

    static engine::Event<bool> IsGameplayInputEnabledChanged;
    static engine::Event<bool> IsBackButtonEnabledChanged;

    // Player 0's element maps bound to the action, in every map; empty without a player 0.
    static std::vector<engine::ActionBinding*> GetActionElementMaps(int actionId);
    static std::vector<int> GetElementIdentifierIds(int actionId);

    static bool GetButton(int actionId);
    static bool GetButtonDown(int actionId);
    static bool GetButtonUp(int actionId);
    // Player 0's value of an axis action, -1 to 1, through its enabled maps; 0 without a player 0.
    static float GetAxisRaw(int actionId);
    // The longest any bound element has been held, in seconds; 0 for an action bound to nothing.
    static float GetButtonHoldDuration(int actionId);

    static bool IsJoystickConnected();
    // Through the main camera, z 0; the origin without a main camera.
    static engine::Vector3 MouseWorldPosition();
    static engine::Vector3 MouseScreenPosition();
    // 0 to 1 across the main camera's view (across the screen without one).
    static engine::Vector3 MouseViewportPosition();

    // The build actions of tower slots 0 to 3.
    static std::vector<int> GetTowerBuildActions();
    // A slot outside 0 to 3 is a programming error: an assertion, then an id that no action has.
    static int GetTowerBuildAction(int index);
    // The element name of the action's first element map; empty for an action bound to nothing.
    static std::string GetHotKey(int actionId);
    static std::string GetTurretHotKey(int index);
};

}  // namespace Gravik
