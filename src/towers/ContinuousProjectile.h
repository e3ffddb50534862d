#pragma once
#include <string>
#include <vector>

#include "towers/BaseProjectile.h"

namespace engine {
class ParticleSystem;
}

namespace Gravik {

// A lasting emitter: harmless for its first second, it then hurts what its collider touches and
// shuts itself down 2 s after its last hit (or 2 s after that first second when it hits nothing),
// or when its owner dies, letting its particles and light fade out.
class ContinuousProjectile : public BaseProjectile {
public:
    static constexpr float enableDamageColliderDelay = 1.0f;
    static constexpr float noTargetShutdownDelay = 2.0f;

    std::string ShutdownSound;
    // A light that grows in and shrinks out; optional.
    engine::Handle<engine::SceneObject> Light;

    void Start() override;
    void Update() override;

protected:
    void OnShutdown() override;
    void OnCollided(engine::SceneObject* target) override { (void)target; }
    void OnDamageDealt(int32_t entityId) override;
    void OnOwnerDied() override { Shutdown(); }

private:
    std::vector<engine::Handle<engine::ParticleSystem>> particles;
    engine::Handle<engine::Collider2D> damageCollider;
    float shutdownTimer = -1.0f;
};

}  // namespace Gravik
