#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "combat/Team.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Handle.h"
#include "towers/BaseProjectile.h"

namespace engine {
class BoxCollider2D;
}

namespace Gravik {

class BeamRenderer;
class BeamPathRenderer;
class Health;

// A projectile that does not fly: it stays at its launcher and a drawn beam grows to the target.
// A missing or dead target at set-up ends it at once (and lets the owner attack again); the
// owner's death ends it.
class BeamProjectileBase : public BaseProjectile {
protected:
    bool Init(engine::Transform* target, int32_t ownerId) override;
    void OnOwnerDied() override { Shutdown(); }
    // A beam is drawn up to walls; touching one ends nothing.
    void OnContactBegan(engine::Collider2D& other) override { (void)other; }
};

// One straight beam to the target, or past it to the first wall with ExtendToMaxDistance, drawn
// by the beam renderer of BeamTemplate and lasting Duration seconds.
class BeamProjectile : public BeamProjectileBase {
public:
    static constexpr float toPositionPadding = 2.0f;

    // Scene fields.
    float Duration = 0.0f;
    engine::Handle<engine::SceneObject> BeamTemplate;
    bool UseTransforms = false;
    bool ExtendToMaxDistance = false;

    BeamRenderer* beamRenderer() const { return renderer.get(); }
    bool hitsWall() const { return endsAtWall; }

    void LateUpdate() override;

protected:
    bool Init(engine::Transform* target, int32_t ownerId) override;
    void OnShutdown() override;

    engine::Handle<BeamRenderer> renderer;
    engine::Handle<engine::SceneObject> lightGo;
    bool endsAtWall = false;
};

// A straight beam whose box collider lies along the drawn part of the beam as it grows.
class LaserBeamProjectile : public BeamProjectile {
public:
    void Update() override;

protected:
    void Initialize() override;
    bool Init(engine::Transform* target, int32_t ownerId) override;

private:
    engine::Handle<engine::BoxCollider2D> boxCollider;
};

// A chain of beams from the projectile to its target and on to up to BounceCount further enemies,
// each the nearest unchained one within BounceDistance of the one before. A chained target's
// death cuts the chain there and refills it from its new end.
class BeamPathProjectile : public BeamProjectileBase {
public:
    // Scene fields.
    int32_t BounceCount = 2;
    float BounceDistance = 5.0f;

    int32_t MaxTargets() const { return BounceCount + 1; }
    const std::vector<engine::Handle<engine::Transform>>& targets() const { return chain; }

    void AddTargetsRecursive(engine::Transform* current, int32_t count);
    void AddTarget(engine::Transform& target);
    engine::Transform* GetNextTarget(const engine::Transform& source) const;
    void RemoveTargetAtIndex(size_t index);
    // A death the chain does not hold (a stale subscription) is ignored.
    void OnTargetDied(int32_t entityId);

protected:
    bool Init(engine::Transform* target, int32_t ownerId) override;
    void OnShutdown() override;
    virtual void OnTargetRemoved(engine::Transform& target) { (void)target; }
    // The side the chain is chosen against: the firing launcher's, whose team the Damage only
    // gets after set-up, else the Damage's own.
    Gravik::Team ChainTeam() const;

    engine::Handle<BeamPathRenderer> bounceSequence;
    std::vector<engine::Handle<engine::Transform>> chain;
    std::map<int32_t, engine::Handle<Health>> targetHealths;
};

// A chained beam that tries to hurt every target whose link is drawn, every 0.2 s, takes its stun
// back from targets that leave it, and ends Lifespan seconds after its last link was drawn.
class LightningBeamProjectile : public BeamPathProjectile {
public:
    static constexpr float tryDamageInterval = 0.2f;

    float Lifespan = 2.0f;

    const std::vector<engine::Handle<Health>>& reachedTargets() const { return reached; }

    void Update() override;

protected:
    bool Init(engine::Transform* target, int32_t ownerId) override;
    void OnShutdown() override;
    void OnDestroyed() override;
    void OnTargetRemoved(engine::Transform& target) override;

private:
    void OnDestinationReached(engine::Transform* from, engine::Transform* to);
    void OnFinalDestinationReached(engine::Transform* from, engine::Transform* to);

    std::vector<engine::Handle<Health>> reached;
    float tryDamageTimer = 0.0f;
};

}  // namespace Gravik
