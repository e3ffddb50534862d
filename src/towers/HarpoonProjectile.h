#pragma once
#include <functional>
#include <optional>

#include "engine/base/Vector3.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "towers/BeamProjectiles.h"

namespace Gravik {

class Damage;
class Health;

// The harpoon tower's line: its head travels to the target, hurts for one second on arrival, and
// then reels the target in toward the tower (or into a pit on the way, which kills it), or comes
// back empty at a wall, from a dead, shielded or already held target, or when the pull is too
// weak. A reeled ranged target is held for HoldDuration seconds before it is let go.
class HarpoonProjectile : public BeamProjectile {
public:
    static constexpr float minReturnSpeed = 0.2f;
    static constexpr float minReturnDistance = 0.2f;
    static constexpr float returnSpeedMultiplier = 0.6f;
    static constexpr float damageWindow = 1.0f;

    float HoldDuration = 0.0f;

    bool hasHookedTarget() const { return hooked; }
    bool DeflectsOffShield() const;
    // The pull's speed for this target: the beam's speed less the target's resistance (halved by
    // the enhanced reel), times returnSpeedMultiplier.
    float PullSpeed() const;
    void ReleaseTargetAndReturn();

protected:
    bool Init(engine::Transform* target, int32_t ownerId) override;
    void OnShutdown() override;
    void OnDestroyed() override;

private:
    void OnDestinationReached(engine::Vector3 from, engine::Vector3 to);
    void HookTargetAndReturn();
    bool CheckIfWillFallIntoPit(engine::Vector3& pit) const;
    void Return(float speed, std::optional<engine::Vector3> returnToOverride = {},
                std::function<void()> onReturnOverride = {});
    void ReturnNow();
    void OnReturn();
    void OnTargetDied(int32_t entityId);
    void ReleaseTarget();
    void KillTarget();

    engine::Handle<Damage> harpoonDamage;
    engine::Handle<engine::SceneObject> targetSceneObject;
    engine::Handle<engine::Transform> targetTransform;
    engine::Handle<Health> targetHealth;
    engine::TweenHandle tween;
    float targetHealthRadius = 0.0f;
    bool hooked = false;
    engine::Handle<engine::Transform> tweenPlaceholderTransform;
};

}  // namespace Gravik
