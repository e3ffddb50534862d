#pragma once
#include <vector>

#include "ai/Movement.h"
#include "core/objects/IDestroyOnDie.h"
#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Player;
class VirtualJoystick;
class Image;
}  // namespace engine

namespace Gravik {

// Keyboard, mouse and gamepad: the movement axes go to the mover every frame (zero included), a dash
// press with the dash enabled goes instead of them. Registered as entity 0's controller; switches
// itself off on a mobile platform.
class RPGMovementController : public engine::Behaviour, public IDestroyOnDie {
public:
    int PlayerID = 0;
    engine::Handle<Movement> movement;
    engine::Vector3 direction{0, 0, 0};

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Player* player_ = nullptr;
};

// The on-screen stick of phones: its value goes to the mover while gameplay input is on, zero
// otherwise. Switches itself off where the platform is not mobile.
class MobileMovementController : public engine::Behaviour {
public:
    engine::Handle<engine::VirtualJoystick> joystick;
    engine::Handle<Movement> movement;
    std::vector<engine::Handle<engine::Image>> images;
    std::vector<engine::Color> imageColors;
    bool isIntroLevel = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// Chooses the hero's controller; there is only the keyboard-and-gamepad one to choose.
class MovementControllerManager : public engine::Behaviour {
public:
    // 0 the keyboard-and-gamepad controller, 1 point-and-click (never chosen).
    int state = 0;
    engine::Handle<RPGMovementController> rpgController;

    void SwitchToRpg();
    bool CanSwitchToRts() const { return false; }
    // The movement axes are not at rest.
    bool CanSwitchToRpg() const;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Player* player_ = nullptr;
};

}  // namespace Gravik
