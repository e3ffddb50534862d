#pragma once
#include <string>

#include "engine/base/Vector3.h"
#include "engine/scene/Handle.h"
#include "towers/BaseProjectile.h"

namespace engine {
class Rigidbody2D;
}

namespace Gravik {

// A disc the physics engine moves: launched by one impulse along its right axis, it bounces off
// walls, cuts through every victim it touches, and ends silently once it has flown its range.
class BounceOffWallsProjectile : public BaseProjectile {
public:
    std::string BounceSound;

    // Sends the disc back the way it came (a shield's answer).
    void Deflect();

    void Update() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

protected:
    void Initialize() override;
    bool Init(engine::Transform* target, int32_t ownerId) override;
    void OnDamageDealt(int32_t victimId) override;

private:
    engine::Handle<engine::Rigidbody2D> rigidbody2d;
    engine::Vector3 previousPosition;
    float bounceSoundTimer = 0.0f;
};

}  // namespace Gravik
