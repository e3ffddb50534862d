/*
 * Holds the behaviour of the combat rules and the table that creates them by name. A rule here
 * answers in one of three ways: it refuses the hit, with or without a visible block, it leaves the
 * hit to the caller, or it deals scaled damage itself and tells the caller not to. The shield
 * rules also act on the offender's projectile, which they look up from the entity root because the
 * hit may come from a child object.
 */
#include "combat/CombatRules.h"

#include <functional>
#include <string>

#include "audio/SoundUtility.h"
#include "combat/Damage.h"
#include "combat/Health.h"
#include "combat/StatusEffectsQuery.h"
#include "core/scene/TransformX.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "shared/EntityManager.h"
#include "shared/UIPopUpTextPool.h"
#include "towers/BaseProjectile.h"
#include "towers/BounceOffWallsProjectile.h"

using namespace engine;

namespace Gravik {

namespace {

constexpr const char* kShieldBlockSound = "EnemyGnoblingGuardShieldBlock";

bool Carries(Gravik::AttackTypes types, Gravik::AttackTypes flag) {
    return (static_cast<int>(types) & static_cast<int>(flag)) != 0;
}

// The first projectile on the offender's entity root, or below it.
BaseProjectile* OffenderProjectile(Transform& offender) {
    SceneObject* root = EntityManager::Get(offender.sceneObject());
    if (!root) root = &offender.sceneObject();
    return root->GetComponentInChildren<BaseProjectile>(true);
}

// Gives every rule type a function of the same signature, so that plain pointers to them fit in
// the constexpr table.
template <typename T>
std::unique_ptr<ICombatRule> Make() {
    return std::make_unique<T>();
}

struct RuleEntry {
    std::string_view name;
    std::unique_ptr<ICombatRule> (*make)();
};

// A rule can be created by name only if it has a row here. The order of rows does not affect
// combat, which goes by Priority.
constexpr RuleEntry kRules[] = {
    {"DontHurtHeroRule", &Make<DontHurtHeroRule>},
    {"TurretDestroyerRule", &Make<TurretDestroyerRule>},
    {"FlyingIgnoresFloorTrapsRule", &Make<FlyingIgnoresFloorTrapsRule>},
    {"PickaxeBreaksCrystalRule", &Make<PickaxeBreaksCrystalRule>},
    {"ShieldBlocksArrowsRule", &Make<ShieldBlocksArrowsRule>},
    {"ShieldBlocksHarpoonRule", &Make<ShieldBlocksHarpoonRule>},
    {"ShieldDeflectsChakramRule", &Make<ShieldDeflectsChakramRule>},
    {"ZappedImmunityRule", &Make<ZappedImmunityRule>},
    {"MajorCritChanceRule", &Make<MajorCritChanceRule>},
    {"MinorCritChanceRule", &Make<MinorCritChanceRule>},
    {"ProjectileResistanceRule", &Make<ProjectileResistanceRule>},
};

}  // namespace

std::unique_ptr<ICombatRule> CombatRules::Create(std::string_view name) {
    for (const RuleEntry& entry : kRules)
        if (entry.name == name) return entry.make();
    return nullptr;
}

std::vector<std::string_view> CombatRules::Names() {
    std::vector<std::string_view> names;
    for (const RuleEntry& entry : kRules) names.push_back(entry.name);
    return names;
}

CombatRuleResult TurretDestroyerRule::TryHandleCombatCollision(Health& defender, Damage& offender) {
    offender.ForceDealDamage(defender, damageFactor);
    return {false, true};
}

// Matches every attack on a crystal, so hits without the Pickaxe flag are refused here. One flag
// among several is enough, and since the answer is final, a pickaxe hit that also carries a crit
// flag gets no crit roll.
CombatRuleResult PickaxeBreaksCrystalRule::TryHandleCombatCollision(Health&, Damage& offender) {
    return {Carries(offender.AttackTypes, AttackTypes::Pickaxe), true};
}

CombatRuleResult ShieldBlocksArrowsRule::TryHandleCombatCollision(Health& defender, Damage& offender) {
    BlockArrow(defender.transform(), offender.transform());
    return {false, true};
}

void ShieldBlocksArrowsRule::BlockArrow(Transform& defender, Transform& offender) {
    UIPopUpTextPool::ShowBlockPopupText(defender);
    BaseProjectile* projectile = OffenderProjectile(offender);
    if (projectile) projectile->SetEnabled(false);
    // Without a projectile the offender itself is animated, and the completion callback has
    // nothing to shut down.
    Transform& arrow = projectile ? projectile->transform() : offender;
    const int32_t arrowId = EntityManager::GetID(arrow.sceneObject());

    // One step back along the arrow's own right axis; the landing offset is taken from this point.
    const Vector3 behind = arrow.position() - arrow.right();
    const Vector3 landing = TransformX::GetOffset(behind, minFallDistance, maxFallDistance);
    const float rise = Random::Range(flyInAirYMin, flyInAirYMax);
    // The two parts add up to fallDuration: 0.8 splits into 0.48 rising and 0.32 falling.
    const float up = fallDuration * 0.6f;
    const float down = fallDuration * 0.4f;

    // The appended moves play one after the other, while the inserted tweens start at fixed times
    // beside them: sideways travel lasts the full 0.8, growth covers the rise and shrinking the
    // fall.
    SequenceHandle arc = Tweens::NewSequence();
    arc.Append(Tweens::MoveY(arrow, arrow.position().y + rise, up).SetEase(Ease::OutSine))
        .Append(Tweens::MoveY(arrow, landing.y, down).SetEase(Ease::InSine))
        .Insert(0.0f, Tweens::MoveLocalX(arrow, landing.x, fallDuration))
        .Insert(0.0f, Tweens::Scale(arrow, maxScaleSize, up).SetEase(Ease::OutElastic))
        .Insert(up, Tweens::Scale(arrow, minScaleSize, down).SetEase(Ease::InSine));
    // Loops without end, so it is kept out of the sequence, which could otherwise not complete.
    // The id lets the completion callback stop it, after 0.8 / 0.5 = 1.6 turns.
    Tweens::RotateZ(arrow, 360.0f, rotateDuration)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart)
        .SetId(arrowId);
    // The delay makes the fade start at the top of the arc and end with the landing.
    for (SpriteRenderer* sprite : arrow.sceneObject().GetComponentsInChildren<SpriteRenderer>(true))
        Tweens::FadeSprite(*sprite, 0.0f, down).SetDelay(up);
    SoundUtility::PlaySound3DFollowTransformAndForget(kShieldBlockSound, defender);

    // The projectile may be destroyed before the arc ends, so the callback keeps a handle and
    // checks it. The spin is killed first, whether or not the projectile is still there.
    const Handle<BaseProjectile> held(projectile);
    arc.OnComplete([held, arrowId]() {
        Tweens::Kill(arrowId);
        if (BaseProjectile* p = held.get()) p->Shutdown();
    });
}

// Only refuses the hit and shows the block; the harpoon itself is not touched.
CombatRuleResult ShieldBlocksHarpoonRule::TryHandleCombatCollision(Health& defender, Damage&) {
    UIPopUpTextPool::ShowBlockPopupText(defender.transform());
    SoundUtility::PlaySound3DFollowTransformAndForget(kShieldBlockSound, defender.transform());
    return {false, true};
}

CombatRuleResult ShieldDeflectsChakramRule::TryHandleCombatCollision(Health& defender, Damage& offender) {
    DeflectChakram(defender.transform(), offender.transform());
    return {false, true};
}

void ShieldDeflectsChakramRule::DeflectChakram(Transform& defender, Transform& offender) {
    UIPopUpTextPool::ShowBlockPopupText(defender);
    // The cast gives null both for a missing projectile and for one of another kind; the popup and
    // sound follow in either case.
    if (auto* disc = dynamic_cast<BounceOffWallsProjectile*>(OffenderProjectile(offender))) disc->Deflect();
    SoundUtility::PlaySound3DFollowTransformAndForget(kShieldBlockSound, defender);
}

// Electricity is decided here for every target. Being final at priority 60, it keeps the crit
// rules (10 and 0) from rolling on such a hit.
CombatRuleResult ZappedImmunityRule::TryHandleCombatCollision(Health& defender, Damage&) {
    return {!StatusEffectsQuery::IsImmuneToStun(defender), true};
}

CombatRuleResult CritChanceRule::TryHandleCombatCollision(Health& defender, Damage& offender) {
    float factor = 1.0f;
    // With a chance of 0.3, a roll of 0.25 deals 1.5 times the damage and a roll of 0.31 deals it
    // unchanged. A hit flagged for both crits rolls once, by the major rule, when both are listed.
    if (CritChance() >= Random::value()) {
        UIPopUpTextPool::ShowCritPopupText(defender.transform());
        factor = CritMultiplier();
    }
    offender.ForceDealDamage(defender, factor);
    return {false, true};
}

// Deals half damage. It shares priority 0 with the minor crit rule, so for an arrow that matches
// both, the order of TypeNames picks the one that decides.
CombatRuleResult ProjectileResistanceRule::TryHandleCombatCollision(Health& defender, Damage& offender) {
    offender.ForceDealDamage(defender, damageFactor);
    return {false, true};
}

}  // namespace Gravik
