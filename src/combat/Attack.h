#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "combat/Team.h"
#include "core/objects/IDestroyOnDie.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
class Collider2D;
class Transform;
}  // namespace engine

namespace Gravik {

class DirectionalSpriteSwap;
class FireProjectile;
class Health;
class LookAt2D;

// Chooses what an armed entity aims at. It keeps the healths inside its trigger and every 0.2 s
// picks one (priority targets before destructibles, non-bosses before bosses, ranged targets for a
// ranged attacker, then the fully visible, then the nearest), turns the entity to it and raises
// Attacked with the way to it snapped to an axis; with nothing to choose it raises the zero vector.
// It hurts nobody itself: the animation or a firer does, at TargetTransform.
class Attack : public engine::Behaviour, public IDestroyOnDie {
public:
    GRAVIK_NESTED_ENUM(LosWidth, int, (Default, 0), (Wide, 1));

    static constexpr float checkTime = 0.2f;
    // Seconds for which destructibles are passed over after a priority target was chosen.
    static constexpr float targetDestructibleWaitDuration = 2.0f;

    // Scene fields.
    Gravik::Team Team = Gravik::Team::Hero;
    bool LineOfSight = false;
    bool PartialLineOfSight = false;
    Attack::LosWidth LineOfSightWidth = LosWidth::Default;
    bool CanAttackOverPit = false;
    bool PrioritizeMelee = false;
    float MinAttackRadius = 0.0f;
    std::vector<std::string> IgnoreTags;
    engine::Handle<LookAt2D> LookAt;
    engine::Handle<Gravik::DirectionalSpriteSwap> DirectionalSpriteSwap;

    // The way to the chosen target, or zero when the attack is cancelled.
    engine::Event<engine::Vector2> Attacked;

    engine::Transform* TargetTransform() const { return targetTransform.get(); }
    bool isRangedAttack() const;
    bool isMeleeAttack() const { return !isRangedAttack(); }
    bool canTargetDestructible() const { return targetDestructibleTimer <= 0.0f; }
    float lineOfSightWidth() const { return LineOfSightWidth == LosWidth::Wide ? 0.8f : 0.5f; }
    const std::vector<engine::Handle<Health>>& Targets() const { return targets; }

    void InitializeLayers();
    // The timed choice; forced, it chooses now and restarts the countdown.
    void HandleAttack(bool force);
    void CancelAttack();
    void ResetTargetDestructibleTimer() { targetDestructibleTimer = targetDestructibleWaitDuration; }
    void ClaimTarget(int32_t entityId);
    void UnclaimTarget();
    // Targets claimed by harpoon turrets, shared by every attack.
    static bool IsTargetClaimed(int32_t entityId);

    void Awake() override;
    void Start() override { Begin(); }
    void Update() override { Tick(); }
    void OnDestroy() override { OnDestroyed(); }
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

protected:
    virtual void Begin();
    virtual void Tick() { HandleAttack(false); }
    virtual void OnDestroyed();
    // A boomerang passes over shielded targets.
    virtual bool IsBoomerangAttack() const { return false; }

    engine::Handle<FireProjectile> fireProjectile;
    engine::Handle<engine::Animator> animator;
    int32_t attackHash = 0;
    int32_t attackHashX = 0;
    int32_t attackHashY = 0;

private:
    struct Candidate;

    void OnTargetDied(int32_t entityId);
    void Subscribe(Health& health);
    void Choose(Health& chosen, const Candidate& candidate);
    engine::Vector2 DirectionTo(const Health& chosen, bool fullyVisible) const;

    engine::Handle<engine::Transform> targetTransform;
    int targetLayer = 0;
    std::vector<engine::Handle<Health>> targets;
    float time = 0.0f;
    bool isHero = false;
    float targetDestructibleTimer = 0.0f;
    bool isHarpoonTurret = false;
    int32_t claimedTarget = 0;
    // Every health whose Died this attack hears, so that none is left behind when it goes.
    std::vector<engine::Handle<Health>> subscribed;
};

}  // namespace Gravik
