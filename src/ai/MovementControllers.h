#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "ai/Movement.h"
#include "core/objects/IDestroyOnDie.h"
#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace engine {
class Path;
class Player;
class SceneObject;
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

// Walks the hero along a path to a cell asked for (TryMoveTo), over nodes tagged None only. Walking
// to the pointer by itself is not offered: the controller acts on TryMoveTo alone.
class RTSMovementController : public engine::Behaviour, public IDestroyOnDie {
public:
    engine::Handle<engine::SceneObject> IndicatorTemplate;
    engine::Handle<engine::SceneObject> TargetTileTemplate;
    engine::Handle<engine::SceneObject> indicator;
    engine::Handle<engine::SceneObject> targetTile;
    engine::Handle<Movement> movement;
    std::shared_ptr<engine::Path> path;
    std::optional<engine::Vector3> newTarget;
    std::optional<engine::Vector3> currentTarget;

    engine::Event<> DestinationReached;
    engine::Event<> MovementCancelled;
    // The found path's last point.
    engine::Event<engine::Vector3> TargetUpdated;

    // Takes the cell of the position as the next destination, unless it is the pending one, the
    // hero's own, or a wall's or an interface element's.
    void TryMoveTo(engine::Vector3 position);
    // Drops the path and the pending destination and hides the markers.
    void ClearPath(bool callback);
    void ShowIndicators(bool show);
    bool isFollowingPath() const { return next_ < points_.size(); }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine RequestPath(engine::Vector3 target);
    void FollowPath();
    void DropPath();

    std::vector<engine::Vector3> points_;
    size_t next_ = 0;
    bool requesting_ = false;
};

// Chooses the hero's controller; there is only the keyboard-and-gamepad one to choose.
class MovementControllerManager : public engine::Behaviour {
public:
    // 0 the keyboard-and-gamepad controller, 1 point-and-click (never chosen).
    int state = 0;
    engine::Handle<RPGMovementController> rpgController;
    engine::Handle<RTSMovementController> rtsController;

    void SwitchToRpg();
    // Nothing switches to it: point-and-click walking is not offered.
    void SwitchToRts();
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
