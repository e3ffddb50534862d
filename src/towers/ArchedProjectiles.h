#pragma once
#include "engine/base/Vector3.h"
#include "engine/scene/Handle.h"
#include "towers/BaseProjectile.h"

namespace Gravik {

// Travels over the ground to a spot fixed at set-up while its sprite rises and falls above a
// shadow; its damage trigger is on only where it lands.
class ArchedProjectile : public BaseProjectile {
public:
    static constexpr float DestroyDelay = 0.5f;
    static constexpr float arrivalDistance = 0.1f;

    // Scene fields.
    engine::Handle<engine::Transform> SpriteTransform;
    engine::Handle<engine::Transform> ShadowTransform;
    float HeightPerDistance = 0.75f;
    float MinShadowSize = 0.5f;
    float MaxShadowSize = 1.0f;
    bool DoNotRotate = false;
    float NullTargetFallbackMin = 0.0f;
    float NullTargetFallbackMax = 0.0f;

    bool arrived() const { return hasArrived; }
    engine::Vector3 targetPosition() const { return landing; }

    void Update() override;

protected:
    bool Init(engine::Transform* target, int32_t ownerId) override;
    void OnCollided(engine::SceneObject* target) override;
    void OnDestroyed() override;

private:
    bool hasArrived = false;
    engine::Vector3 landing;
    engine::Vector3 previousSpritePosition;
};

// An arched projectile that lands on a free spot between RandomMin and RandomMax from its owner,
// whatever it was aimed at.
class RandomArchedProjectile : public ArchedProjectile {
public:
    static constexpr float checkRadius = 0.2f;

    float RandomMin = 0.0f;
    float RandomMax = 0.0f;

protected:
    bool Init(engine::Transform* target, int32_t ownerId) override;
    void OnDestroyed() override;

private:
    engine::Handle<engine::SceneObject> randomTarget;
};

// Drops from the top edge of the screen onto its target once its spawn animation has ended; its
// first child is the sprite, its second the shadow.
class FallingProjectile : public BaseProjectile {
public:
    static constexpr float DestroyDelay = 0.5f;

    bool isSpawning() const { return spawning; }
    // The end of the spawn animation (an animation event): the fall begins.
    void OnSpawnAnimationComplete();

    void Start() override;
    void Update() override;

protected:
    bool Init(engine::Transform* target, int32_t ownerId) override;
    void OnCollided(engine::SceneObject* target) override;

private:
    void HoldSpriteAtTopOfScreen();

    engine::Handle<engine::Transform> spriteTransform;
    engine::Handle<engine::Transform> shadowTransform;
    bool spawning = true;
};

// Goes off where it is created, at the end of its first frame, and ends the entity that launched
// it; its trigger hurts from 0.2 s on for Duration seconds (0.2 without DamageOverTime). An
// expandable bomb grows its collider and impact effect.
class BombProjectile : public BaseProjectile {
public:
    static constexpr float DamageDelay = 0.2f;
    static constexpr float DefaultDestroyDelay = 0.2f;

    bool DamageOverTime = false;
    float Duration = 0.0f;
    bool ExpandableBomb = false;
    float ExpandTargetSize = 0.0f;
    float ExpandDuration = 0.0f;

    void ExpandBomb();

protected:
    bool Init(engine::Transform* target, int32_t ownerId) override;
    void OnCollided(engine::SceneObject* target) override;
};

// An area that goes off where it is created and heals (with a Heal trigger) for a while, like a
// bomb that spares its owner and does not grow.
class HealProjectile : public BaseProjectile {
public:
    static constexpr float DamageDelay = 0.2f;
    static constexpr float DefaultDestroyDelay = 0.2f;

    bool DamageOverTime = false;
    float Duration = 0.0f;

protected:
    bool Init(engine::Transform* target, int32_t ownerId) override;
    void OnCollided(engine::SceneObject* target) override;
};

// The hero's weapon: homes in on its target, turns back at its first hit, a wall or the end of
// its range, and ends when it is back at the hero.
class BoomerangProjectile : public BaseProjectile {
public:
    static constexpr float retargetDistance = 1.0f;
    static constexpr float heroDistance = 0.1f;

    bool shouldReturnToHero() const { return returning; }

    void Update() override;

protected:
    bool Init(engine::Transform* target, int32_t ownerId) override;
    void OnCollided(engine::SceneObject* target) override;
    void OnDamageDealt(int32_t victimId) override;

private:
    engine::Transform* getHero();
    void GoToTarget();
    void ReturnToHero();

    bool returning = false;
    engine::Handle<engine::Transform> hero;
    engine::Handle<engine::Transform> currentTarget;
    bool hasTriedToFindNewTarget = false;
    engine::Vector3 targetPosition;
};

}  // namespace Gravik
