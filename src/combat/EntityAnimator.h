#pragma once
#include <string>

#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
}

namespace Gravik {

// Turns an entity's gameplay events into animator parameters and sounds. Not built yet: what other
// parts read of it, its animator, its name and the way it faces. Nothing sets the facing until
// movement and attacks drive it, so it faces nowhere (zero) unless told.
class EntityAnimator : public engine::Behaviour {
public:
    engine::Handle<engine::Animator> Animator;
    // The entity's name for its sound groups ("CrossbowTurret" gives "CrossbowTurretAttack").
    std::string EntityName;

    engine::Vector2 GetFacing() const { return facing; }
    void SetFacing(engine::Vector2 value) { facing = value; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Vector2 facing = engine::Vector2::zero();
};

}  // namespace Gravik
