/*
 * Turns trigger contacts into a list of healths, and on a countdown scans that list for the one to
 * aim at. Each scan filters and ranks the listed healths, and Choose then turns the entity,
 * listens for the target's death and raises Attacked with the direction from DirectionTo. Harpoon
 * turrets also share a set of claimed target ids per World, which a turret must leave before it
 * scans and joins again once it has chosen. Awake sets the layers and Begin the cached handles
 * that the scan relies on, so both come before the first HandleAttack.
 */
#include "combat/Attack.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "ai/LineOfSightX.h"
#include "combat/EntityAnimator.h"
#include "combat/Health.h"
#include "combat/Tag.h"
#include "core/collections/FlagsUtility.h"
#include "core/scene/Layer.h"
#include "core/values/Vector3X.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "fx/DirectionalSpriteSwap.h"
#include "fx/LookAt2D.h"
#include "services/data/TowerData.h"
#include "shared/EntityManager.h"
#include "towers/FireProjectile.h"
#include "world/PositionUtility.h"

using namespace engine;

namespace Gravik {

namespace {

// A target that is none of these four counts as destructible: HandleAttack passes it over while
// targetDestructibleTimer runs.
bool IsPriorityTarget(const Health& health) {
    return Tag::IsCharacter(health) || Tag::IsPlayer(health) || Tag::IsTower(health) || Tag::IsBoss(health);
}

int Sign(float v) {
    return v > 0.0f ? 1 : v < 0.0f ? -1 : 0;
}

// The targets that harpoon turrets of the current World hold.
using ClaimedTargets = PerWorld<std::unordered_set<int32_t>>;

}  // namespace

// What the comparison needs of a candidate that passed the filters.
struct Attack::Candidate {
    bool priority = false;
    bool boss = false;
    bool ranged = false;
    bool fullyVisible = false;
    float distance = 0.0f;
    LineOfSightResult sight;
};

// Without a claim set in the current World, nothing counts as claimed.
bool Attack::IsTargetClaimed(int32_t entityId) {
    const auto* claimed = World::CurrentService<ClaimedTargets>();
    return claimed && claimed->value.contains(entityId);
}

// Looks the firer up afresh instead of reading fireProjectile, so the answer does not depend on
// Begin having run.
bool Attack::isRangedAttack() const {
    return EntityManager::Get<FireProjectile>(*this) != nullptr;
}

void Attack::Awake() {
    EntityManager::Register<Attack>(this);
    InitializeLayers();
}

// Both layers follow from Team, so a change of Team takes effect here only when this is called
// again. A hero's attack looks for monster healths, and any other team's for hero healths.
void Attack::InitializeLayers() {
    const bool hero = Team == Gravik::Team::Hero;
    sceneObject().SetLayer(static_cast<int>(hero ? Layer::HeroAttack : Layer::MonsterAttack));
    targetLayer = static_cast<int>(hero ? Layer::MonsterHealth : Layer::HeroHealth);
}

// Handles set in the scene win: LookAt and DirectionalSpriteSwap are looked up on the entity only
// when empty.
void Attack::Begin() {
    fireProjectile = EntityManager::Get<FireProjectile>(*this);
    attackHash = Animator::StringToHash("Attack");
    attackHashX = Animator::StringToHash("AttackX");
    attackHashY = Animator::StringToHash("AttackY");
    isHero = Tag::IsPlayer(*this);
    if (const EntityAnimator* entityAnimator = EntityManager::Get<EntityAnimator>(*this))
        animator = entityAnimator->Animator;
    if (!LookAt) LookAt = EntityManager::Get<LookAt2D>(*this);
    if (!DirectionalSpriteSwap)
        DirectionalSpriteSwap = EntityManager::Get<Gravik::DirectionalSpriteSwap>(*this);
    isHarpoonTurret =
        Tag::IsTower(*this) && TowerUtility::Instance().GetType(sceneObject()) == TowerType::HarpoonTurret;
}

// Gives back what outlives this attack: its claim, which would keep other harpoon turrets off the
// target, and its listeners on healths that still exist.
void Attack::OnDestroyed() {
    EntityManager::Unregister<Attack>(this);
    UnclaimTarget();
    for (const Handle<Health>& h : subscribed)
        if (Health* health = h.get()) health->Died.Remove(this, &Attack::OnTargetDied);
    subscribed.clear();
}

void Attack::CancelAttack() {
    Attacked.Invoke(Vector2::zero());
}

// Overwrites claimedTarget without releasing an earlier claim, so UnclaimTarget must come first,
// as it does in HandleAttack.
void Attack::ClaimTarget(int32_t entityId) {
    claimedTarget = entityId;
    if (auto* claimed = World::RequireService<ClaimedTargets>("COMBAT: Attack::ClaimTarget needs a World"))
        claimed->value.insert(entityId);
}

// An id of 0 means that no claim is held, which makes repeated calls harmless.
void Attack::UnclaimTarget() {
    if (claimedTarget == 0) return;
    if (auto* claimed = World::CurrentService<ClaimedTargets>()) claimed->value.erase(claimedTarget);
    claimedTarget = 0;
}

void Attack::OnTriggerEnter2D(Collider2D& other) {
    const SceneObject* root = EntityManager::Get(other);
    // The tag is that of the entity's root, not of the collider's own object. Ignored entities
    // leave before the health lookup, so one without a Health logs no error here.
    if (std::find(IgnoreTags.begin(), IgnoreTags.end(), root->tag()) != IgnoreTags.end()) return;
    Health* health = other.GetComponent<Health>();
    if (!health) {
        Log::Error("Health not found when expected.", &other);
        return;
    }
    const Handle<Health> handle(health);
    if (std::find(targets.begin(), targets.end(), handle) == targets.end()) targets.push_back(handle);
}

void Attack::OnTriggerExit2D(Collider2D& other) {
    Health* health = other.GetComponent<Health>();
    if (!health) {
        Log::Error("Health not found when expected.", &other);
        return;
    }
    // A health that was never listed, such as one under an ignored tag, is simply not found.
    std::erase(targets, Handle<Health>(health));
}

void Attack::HandleAttack(bool force) {
    const float dt = Time::deltaTime();
    // The frame that chooses does not count down. With frames of 0.1 s, time goes from 0.2 to 0.1
    // to 0, and the third frame after a choice makes the next one. A disabled attack only counts
    // down, even when forced.
    if (!enabled() || (time > 0.0f && !force)) {
        time -= dt;
        targetDestructibleTimer -= dt;
        return;
    }
    time = checkTime;
    targetDestructibleTimer = std::max(0.0f, targetDestructibleTimer - dt);

    // Both cancels below come before UnclaimTarget, so a harpoon turret keeps its claim while its
    // firer has nothing to fire.
    if (FireProjectile* firer = fireProjectile.get();
        firer && !firer->HasProjectile() && !firer->IsProjectileAttachedToParent())
        return CancelAttack();
    if (isHero && animator && animator->GetBool(attackHash)) return CancelAttack();

    // The turret's own claim must go before the scan, or it would skip the very target it holds.
    UnclaimTarget();

    const bool rangedAttacker = isRangedAttack();
    const Vector3 origin = transform().position();
    Health* best = nullptr;
    Candidate bestCandidate;
    for (size_t i = 0; i < targets.size();) {
        Health* health = targets[i].get();
        if (!health || health->IsDead()) {
            // Erasing moves the next health into slot i, so the index advances only past entries
            // that stay.
            targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
        if (IsBoomerangAttack() && FlagsUtility::HasFlag(health->DefenseTypes, DefenseTypes::Shielded))
            continue;
        if (isHarpoonTurret && IsTargetClaimed(EntityManager::GetID(*health))) continue;

        Candidate c;
        c.priority = IsPriorityTarget(*health);
        c.boss = Tag::IsBoss(*health);
        if (!c.priority && targetDestructibleTimer > 0.0f) continue;
        const Vector3 position = health->transform().position();
        c.distance = Vector3::Distance(origin, position);
        // A target exactly at MinAttackRadius is still allowed.
        if (c.distance < MinAttackRadius) continue;

        c.ranged = c.priority && EntityManager::Get<FireProjectile>(*health) != nullptr;

        const Candidate& b = bestCandidate;
        const bool sameKind = best && c.priority == b.priority && c.ranged == b.ranged;
        const auto replaces = [&] {
            return !best || (c.priority && !b.priority) || (b.boss && !c.boss) || !rangedAttacker ||
                   (!PrioritizeMelee && c.ranged && !b.ranged) ||
                   (sameKind && c.fullyVisible && !b.fullyVisible) || (sameKind && c.distance < b.distance);
        };
        // The pit and sight tests only ever rule a candidate out, so one that would not replace the
        // best even in full sight is passed over without them: the choice is the same, and most
        // candidates are passed over so.
        c.fullyVisible = true;
        if (!replaces()) continue;
        if (!CanAttackOverPit && PositionUtility::IsOverPit(position, 0.0f)) continue;
        if (LineOfSight) {
            c.sight = LineOfSightX::GetLineOfSightResult(*this, health->transform(), targetLayer,
                                                         lineOfSightWidth(), !PartialLineOfSight, true);
            if (c.sight.Status == LineOfSightStatus::None) continue;
            if (!PartialLineOfSight && !FlagsUtility::HasFlag(c.sight.Status, LineOfSightStatus::Full))
                continue;
            // Stricter than the filter above: a status with Full and further flags passes that one
            // but does not count as fully visible. Without LineOfSight this is never reached, and
            // the candidate keeps its assumed full sight.
            c.fullyVisible = c.sight.Status == LineOfSightStatus::Full;
            // The first test assumed full sight, so the real result must be ranked again. Say a
            // ranged attacker's best is partly visible at distance 3 and a candidate of the same
            // kind, neither a boss, stands at 5: it passes the first test, but fails here if it
            // too is only partly visible.
            if (!replaces()) continue;
        }
        best = health;
        bestCandidate = c;
    }
    if (!best) return CancelAttack();
    Choose(*best, bestCandidate);
}

// Attacked comes last, so its listeners already find the new TargetTransform and the entity
// turned.
void Attack::Choose(Health& chosen, const Candidate& candidate) {
    if (isHarpoonTurret) ClaimTarget(EntityManager::GetID(chosen));
    // Each priority choice restarts the 2 seconds, so destructibles stay out until that long has
    // passed without one.
    if (candidate.priority) targetDestructibleTimer = targetDestructibleWaitDuration;

    targetTransform = &chosen.transform();
    if (LookAt2D* look = LookAt.get()) {
        // A pivoted sight line has its own direction, so the entity looks along that instead of
        // straight at the target.
        if (candidate.sight.Pivoted)
            look->LookAtPosition(transform().position() + candidate.sight.Direction);
        else
            look->LookAtTarget(chosen.transform());
    }
    if (Gravik::DirectionalSpriteSwap* swap = DirectionalSpriteSwap.get()) swap->UpdateSprite();
    // Turned off only after the look above has been set; OnTargetDied turns LookAt on again.
    if (isHero)
        if (LookAt2D* own = EntityManager::Get<LookAt2D>(*this)) own->SetEnabled(false);

    Subscribe(chosen);
    const Vector2 direction = DirectionTo(chosen, candidate.fullyVisible);
    Attacked.Invoke(direction);
}

void Attack::Subscribe(Health& health) {
    // The same target is often chosen again, and removing first keeps it from being heard twice.
    health.Died.Remove(this, &Attack::OnTargetDied);
    health.Died.Add(this, &Attack::OnTargetDied);
    const Handle<Health> handle(&health);
    std::erase_if(subscribed, [](const Handle<Health>& h) { return !h; });
    if (std::find(subscribed.begin(), subscribed.end(), handle) == subscribed.end())
        subscribed.push_back(handle);
}

// If the id no longer finds a Health, its handle stays in subscribed until Subscribe drops the
// empty ones.
void Attack::OnTargetDied(int32_t entityId) {
    if (Health* health = EntityManager::Get<Health>(entityId)) {
        health->Died.Remove(this, &Attack::OnTargetDied);
        std::erase(subscribed, Handle<Health>(health));
    }
    if (LookAt2D* look = LookAt.get()) look->SetEnabled(true);
    UnclaimTarget();
}

// For a melee attacker without full sight and a delta of (3, -2), the step (0, -1) is tried first,
// then (1, 0). If neither is free, the snapped direction is used after all.
Vector2 Attack::DirectionTo(const Health& chosen, bool fullyVisible) const {
    const Vector3 origin = transform().position();
    const Vector3 delta = chosen.transform().position() - origin;
    const Vector3 snapped = Vector3X::SnapDirection(delta);
    if (isRangedAttack() || fullyVisible) return {snapped.x, snapped.y};
    // A melee attacker without full sight steps round what is in the way: vertically, else
    // horizontally, where the step is free. A zero step is no way round.
    const Vector3 vertical(0.0f, static_cast<float>(Sign(delta.y)), 0.0f);
    const Vector3 horizontal(static_cast<float>(Sign(delta.x)), 0.0f, 0.0f);
    if (vertical.y != 0.0f && PositionUtility::IsPositionValid(origin + vertical, 0.0f, true))
        return {0, vertical.y};
    if (horizontal.x != 0.0f && PositionUtility::IsPositionValid(origin + horizontal, 0.0f, true))
        return {horizontal.x, 0};
    return {snapped.x, snapped.y};
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(Attack::LosWidth, "Attack.LosWidth") {
    type.Values();
}

// Only the scene fields are listed; timers, targets and claims are run state and start from their
// defaults.
GRAVIK_REFLECT(Attack, "Attack") {
    type.Base<engine::Behaviour>()
        .Interface<IDestroyOnDie>()
        .Field("Team", &Attack::Team)
        .Field("LineOfSight", &Attack::LineOfSight)
        .Field("PartialLineOfSight", &Attack::PartialLineOfSight)
        .Field("LineOfSightWidth", &Attack::LineOfSightWidth)
        .Field("CanAttackOverPit", &Attack::CanAttackOverPit)
        .Field("PrioritizeMelee", &Attack::PrioritizeMelee)
        .Field("MinAttackRadius", &Attack::MinAttackRadius)
        .Field("IgnoreTags", &Attack::IgnoreTags)
        .Field("LookAt", &Attack::LookAt)
        .Field("DirectionalSpriteSwap", &Attack::DirectionalSpriteSwap);
}
