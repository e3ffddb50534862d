/*
 * Moves and sets off the projectiles that arc, fall, burst on the spot or come back. Init prepares
 * the flight and, except for the boomerang, switches the damage trigger off. Arrival, a finished
 * tween, a one-frame delay or the distance flown then leads to HandleCollision, and the OnCollided
 * overrides hold what follows: the trigger goes on and destruction is scheduled, or the boomerang
 * turns back. In the arched and falling kinds the root and the sprite move separately, so the
 * root's position is where the hit counts, not where the sprite is drawn.
 */
#include "towers/ArchedProjectiles.h"

#include "combat/Damage.h"
#include "combat/EntityUtility.h"
#include "combat/Health.h"
#include "core/objects/ContainerManager.h"
#include "core/scene/ComponentX.h"
#include "core/scene/TransformX.h"
#include "core/values/Vector3X.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "shared/EntityManager.h"
#include "world/PositionUtility.h"

using namespace engine;

namespace Gravik {

namespace {

// The projectile's hurting: its Damage's trigger.
void SetDamageTrigger(BaseProjectile& projectile, bool on) {
    // Does nothing when the Damage or its trigger is missing.
    if (Damage* d = projectile.GetComponent<Damage>())
        if (Collider2D* trigger = d->Trigger()) trigger->SetEnabled(on);
}

void DestroyChildren(Transform& transform) {
    // GetChildren hands back a separate list, so destroying children does not disturb the loop.
    for (Transform* child : TransformX::GetChildren(transform)) Object::Destroy(&child->sceneObject());
}

// Goes off at the end of the frame it is set up in; from DamageDelay on its trigger hurts for
// Duration seconds (DefaultDestroyDelay without DamageOverTime), then it is gone.
void GoOffLater(BaseProjectile& projectile) {
    // Off from the start, so nothing is hurt before HurtForAWhile turns it on.
    SetDamageTrigger(projectile, false);
    ComponentX::DoNextFrame(&projectile,
                            [&projectile](const CallArgs&) { projectile.HandleCollision(nullptr); });
}

void HurtForAWhile(BaseProjectile& projectile, bool overTime, float& duration, float damageDelay,
                   float defaultDuration) {
    // The projectile may be gone before the delay ends, so the callback goes through a handle.
    const Handle<BaseProjectile> held(&projectile);
    ComponentX::DoIn(
        &projectile,
        [held](const CallArgs&) {
            if (BaseProjectile* p = held.get()) SetDamageTrigger(*p, true);
        },
        damageDelay);
    // duration refers to the projectile's own field, which is overwritten here. The delay is added
    // to the lifetime so that it does not shorten the hurting: Duration 2 with DamageDelay 0.5
    // hurts from 0.5 s and is destroyed at 2.5 s.
    if (!overTime) duration = defaultDuration;
    Object::Destroy(&projectile.sceneObject(), duration + damageDelay);
}

}  // namespace

// ---- ArchedProjectile.

bool ArchedProjectile::Init(Transform* newTarget, int32_t newOwnerId) {
    BaseProjectile::Init(newTarget, newOwnerId);
    SetDamageTrigger(*this, false);
    const Vector3 at = transform().position();
    if (newTarget) {
        // The position is taken once, so the projectile does not follow a target that moves on.
        landing = newTarget->position();
    } else {
        PositionUtility::TryGetRandomValidPositionNear(at, 0.0f, NullTargetFallbackMin, NullTargetFallbackMax,
                                                       landing);
    }
    previousSpritePosition = at;
    const float d = Vector3::Distance(at, landing);
    // Half the flight time, since the tweens below run out and back in two loops. A distance of 6
    // at speed 3 takes 2 s, so the sprite rises for 1 s and falls for 1 s, coming down as the root
    // arrives. The test avoids dividing by zero.
    const float half = TravelSpeed > 0.0f ? d / TravelSpeed * 0.5f : 0.0f;
    // The sprite rises along local Y, so a rotation left on the root would tilt the arc.
    transform().SetRotation(Quaternion::identity());
    if (Transform* sprite = SpriteTransform.get())
        Tweens::MoveLocalY(*sprite, d * HeightPerDistance, half)
            .SetEase(Ease::OutSine)
            .SetLoops(2, LoopType::Yoyo);
    // The shadow mirrors the height: smallest at the top of the arc, back to MaxShadowSize at
    // landing.
    if (Transform* shadow = ShadowTransform.get()) {
        shadow->SetLocalScale(Vector3::one() * MaxShadowSize);
        Tweens::Scale(*shadow, MinShadowSize, half).SetEase(Ease::OutSine).SetLoops(2, LoopType::Yoyo);
    }
    return true;
}

void ArchedProjectile::Update() {
    if (!isInit()) return;
    if (!hasArrived) {
        // The root goes straight to the landing point and MoveTowards does not overshoot it; the
        // arc is only the sprite's local movement.
        transform().SetPosition(
            Vector3::MoveTowards(transform().position(), landing, TravelSpeed * Time::deltaTime()));
        if (Vector3::Distance(transform().position(), landing) < arrivalDistance) HandleCollision(nullptr);
    }
    // hasArrived is tested again because the collision above may just have set it, and OnCollided
    // destroys the children.
    if (DoNotRotate || hasArrived) return;
    if (Transform* sprite = SpriteTransform.get()) {
        const Vector3 now = sprite->position();
        const Vector3 moved = now - previousSpritePosition;
        // The angle follows the sprite's world movement, so it covers both the travel and the arc.
        // Moves shorter than about 0.00001 units (squared, 1e-10) have no usable direction and
        // keep the last angle.
        if (moved.sqrMagnitude() > 1e-10f) TransformX::SetRotationZ(*sprite, Vector3X::ToAngle(moved));
        previousSpritePosition = now;
    }
}

void ArchedProjectile::OnCollided(SceneObject*) {
    // Stops Update from moving the root or colliding again while the object lives on for
    // DestroyDelay with its trigger on. The children go at once.
    hasArrived = true;
    SetDamageTrigger(*this, true);
    DestroyChildren(transform());
    Object::Destroy(&sceneObject(), DestroyDelay);
}

void ArchedProjectile::OnDestroyed() {
    BaseProjectile::OnDestroyed();
    // The tweens act on these transforms, so they are ended along with the projectile.
    if (Transform* sprite = SpriteTransform.get()) Tweens::Kill(*sprite);
    if (Transform* shadow = ShadowTransform.get()) Tweens::Kill(*shadow);
}

// ---- RandomArchedProjectile.

bool RandomArchedProjectile::Init(Transform*, int32_t newOwnerId) {
    // The target passed in is ignored. An empty object stands in for it, as Init wants a
    // Transform; it is not parented to the projectile, so it stays put during the flight, and
    // OnDestroyed removes it.
    SceneObject* spot = SceneObject::Create(sceneObject().name() + "Target");
    if (Transform* misc = ContainerManager::TryGet(ContainerType::Misc, this))
        spot->transform().SetParent(misc);
    randomTarget = spot;
    SceneObject* owner = EntityManager::Get(newOwnerId);
    // Distances count from the owner, or from the projectile itself when the owner is gone.
    const Vector3 from = (owner ? owner : &sceneObject())->transform().position();
    Vector3 at;
    // When no valid point is found an unchecked offset is used, so there is a landing point either
    // way.
    if (!PositionUtility::TryGetRandomValidPositionNear(from, checkRadius, RandomMin, RandomMax, at))
        at = TransformX::GetOffset(from, RandomMin, RandomMax);
    // Must come before the base Init, which reads the target's position at once.
    spot->transform().SetPosition(at);
    return ArchedProjectile::Init(&spot->transform(), newOwnerId);
}

void RandomArchedProjectile::OnDestroyed() {
    ArchedProjectile::OnDestroyed();
    if (SceneObject* spot = randomTarget.get()) Object::Destroy(spot);
}

// ---- FallingProjectile.

void FallingProjectile::Start() {
    // With AutoInit it is its own target and owner, so it comes down where it was placed.
    if (AutoInit) Setup(&transform(), EntityManager::GetID(*this));
}

bool FallingProjectile::Init(Transform* newTarget, int32_t newOwnerId) {
    BaseProjectile::Init(newTarget, newOwnerId);
    SetDamageTrigger(*this, false);
    // The root jumps to the target straight away; only the sprite falls.
    if (newTarget) transform().SetPosition(newTarget->position());
    // The order of the children matters: the first is taken as the sprite, the second as the
    // shadow. Either may be missing.
    const std::vector<Transform*> children = TransformX::GetChildren(transform());
    spriteTransform = children.size() > 0 ? children[0] : nullptr;
    shadowTransform = children.size() > 1 ? children[1] : nullptr;
    HoldSpriteAtTopOfScreen();
    if (Transform* shadow = shadowTransform.get()) {
        shadow->SetLocalScale(Vector3::zero());
        Tweens::Scale(*shadow, 0.2f, 0.5f);
    }
    return true;
}

void FallingProjectile::HoldSpriteAtTopOfScreen() {
    Transform* sprite = spriteTransform.get();
    const Camera* camera = Camera::main();
    if (!sprite || !camera) return;
    Vector3 viewport = camera->WorldToViewportPoint(transform().position());
    // Viewport height runs from 0 to 1, so 1 is the top edge straight above the landing point. The
    // z is then put back to the projectile's own, as the conversion works with camera depth.
    viewport.y = 1.0f;
    Vector3 top = camera->ViewportToWorldPoint(viewport);
    top.z = transform().position().z;
    sprite->SetPosition(top);
}

void FallingProjectile::Update() {
    // Repeated each frame of the spawn phase, so the sprite stays at the edge when the camera
    // moves.
    if (spawning && isInit()) HoldSpriteAtTopOfScreen();
}

void FallingProjectile::OnSpawnAnimationComplete() {
    // Cleared first, or Update would pull the sprite back up against the falling tween.
    spawning = false;
    Transform* sprite = spriteTransform.get();
    if (!sprite) {
        HandleCollision(nullptr);
        return;
    }
    const float d = Vector3::Distance(transform().position(), sprite->position());
    // A fall of 8 units at speed 4 takes 2 s. The easing starts slowly and is fastest at the end,
    // and the shadow grows to full size in the same time.
    const float seconds = TravelSpeed > 0.0f ? d / TravelSpeed : 0.0f;
    // Local zero is the root's position, the landing point.
    Tweens::MoveLocal(*sprite, Vector3::zero(), seconds).SetEase(Ease::InQuint).OnComplete([this]() {
        HandleCollision(nullptr);
    });
    if (Transform* shadow = shadowTransform.get()) Tweens::Scale(*shadow, 1.0f, seconds);
}

void FallingProjectile::OnCollided(SceneObject*) {
    SetDamageTrigger(*this, true);
    DestroyChildren(transform());
    Object::Destroy(&sceneObject(), DestroyDelay);
}

// ---- BombProjectile and HealProjectile.

bool BombProjectile::Init(Transform* newTarget, int32_t newOwnerId) {
    BaseProjectile::Init(newTarget, newOwnerId);
    GoOffLater(*this);
    // Keeps the growth within the bomb's time: Duration 2 cuts an ExpandDuration of 3 to 2. It has
    // to precede ExpandBomb, which reads the value.
    if (ExpandDuration > Duration) ExpandDuration = Duration;
    if (ExpandableBomb) ExpandBomb();
    return true;
}

void BombProjectile::ExpandBomb() {
    if (CircleCollider2D* circle = GetComponent<CircleCollider2D>()) {
        const Handle<CircleCollider2D> held(circle);
        // Grows the collider's radius from its present value. Both functions go through the
        // handle, as the collider may go while the tween runs.
        Tweens::To([held]() { return held ? held->radius() : 0.0f; },
                   [held](float r) {
                       if (CircleCollider2D* c = held.get()) c->SetRadius(r);
                   },
                   ExpandTargetSize, ExpandDuration)
            .SetEase(Ease::Linear)
            .SetTarget(*circle);
    }
    // The particle is looked up a frame later, the frame for which GoOffLater has already queued
    // the collision. Without one, only the collider grows.
    ComponentX::DoNextFrame(this, [this](const CallArgs&) {
        if (SceneObject* effect = ImpactParticle())
            Tweens::Scale(effect->transform(), Vector3::one() * ExpandTargetSize, ExpandDuration)
                .SetEase(Ease::Linear);
    });
}

void BombProjectile::OnCollided(SceneObject*) {
    // The bomb takes its owner with it; an owner already gone is skipped.
    if (Health* owner = EntityManager::Get<Health>(OwnerId())) owner->Kill();
    HurtForAWhile(*this, DamageOverTime, Duration, DamageDelay, DefaultDestroyDelay);
}

bool HealProjectile::Init(Transform* newTarget, int32_t newOwnerId) {
    BaseProjectile::Init(newTarget, newOwnerId);
    GoOffLater(*this);
    return true;
}

void HealProjectile::OnCollided(SceneObject*) {
    // Timed like the bomb, but the owner is left alone.
    HurtForAWhile(*this, DamageOverTime, Duration, DamageDelay, DefaultDestroyDelay);
}

// ---- BoomerangProjectile.

bool BoomerangProjectile::Init(Transform* newTarget, int32_t newOwnerId) {
    BaseProjectile::Init(newTarget, newOwnerId);
    currentTarget = newTarget;
    return true;
}

Transform* BoomerangProjectile::getHero() {
    // Found by name and kept; the search runs again only while the handle is empty.
    if (!hero)
        if (SceneObject* found = ComponentX::GetByName(this, "Hero")) hero = &found->transform();
    return hero.get();
}

void BoomerangProjectile::Update() {
    if (!isInit()) return;
    if (returning)
        ReturnToHero();
    else
        GoToTarget();
}

void BoomerangProjectile::GoToTarget() {
    const Vector3 at = transform().position();
    // A lost target is replaced at most once, from the monsters around its last known position,
    // choosing the one nearest to the boomerang. The flag is set before the search, so an empty
    // result is not tried again either.
    if (!currentTarget && !hasTriedToFindNewTarget) {
        hasTriedToFindNewTarget = true;
        Transform* nearest = nullptr;
        float best = 0.0f;
        for (Transform* t :
             EntityUtility::GetNearbyEntities(Team::Monster, targetPosition, retargetDistance)) {
            const float d = Vector3::Distance(at, t->position());
            if (!nearest || d < best) {
                nearest = t;
                best = d;
            }
        }
        currentTarget = nearest;
    }
    // Without a target the last position stays, and the boomerang flies on towards it.
    if (Transform* t = currentTarget.get()) targetPosition = t->position();
    const Vector3 toTarget = targetPosition - at;
    const float step = TravelSpeed * Time::deltaTime();
    if (toTarget.sqrMagnitude() > 0.0f) transform().SetPosition(at + toTarget.normalized() * step);
    // Counts the step even at the target point, so the turn comes without a hit too: MaxDistance
    // 10 at speed 5 is passed just after 2 s.
    distanceTraveled += step;
    if (distanceTraveled > MaxDistance) HandleCollision(nullptr);
}

void BoomerangProjectile::ReturnToHero() {
    Transform* h = getHero();
    // With no hero to return to, the flight ends here.
    if (!h) {
        Shutdown();
        return;
    }
    transform().SetPosition(
        Vector3::MoveTowards(transform().position(), h->position(), TravelSpeed * Time::deltaTime()));
    if (Vector3::Distance(transform().position(), h->position()) < heroDistance) Shutdown();
}

void BoomerangProjectile::OnDamageDealt(int32_t victimId) {
    Health* victim = EntityManager::Get<Health>(victimId);
    // A hit turns it back even when the victim can no longer be found.
    HandleCollision(victim ? &victim->sceneObject() : nullptr);
}

void BoomerangProjectile::OnCollided(SceneObject*) {
    // Both colliders go off so that the way back hits nothing. The object is not destroyed here:
    // returning switches Update to ReturnToHero, which shuts it down near the hero.
    if (Collider2D* collider = trigger.get()) collider->SetEnabled(false);
    if (Damage* d = damage.get())
        if (Collider2D* t = d->Trigger()) t->SetEnabled(false);
    returning = true;
}

}  // namespace Gravik

using namespace Gravik;

// Lists only settings; landing, previousSpritePosition and hasArrived are set during the flight.
GRAVIK_REFLECT(ArchedProjectile, "ArchedProjectile") {
    type.Base<BaseProjectile>()
        .Field("SpriteTransform", &ArchedProjectile::SpriteTransform)
        .Field("ShadowTransform", &ArchedProjectile::ShadowTransform)
        .Field("HeightPerDistance", &ArchedProjectile::HeightPerDistance)
        .Field("MinShadowSize", &ArchedProjectile::MinShadowSize)
        .Field("MaxShadowSize", &ArchedProjectile::MaxShadowSize)
        .Field("DoNotRotate", &ArchedProjectile::DoNotRotate)
        .Field("NullTargetFallbackMin", &ArchedProjectile::NullTargetFallbackMin)
        .Field("NullTargetFallbackMax", &ArchedProjectile::NullTargetFallbackMax);
}

GRAVIK_REFLECT(RandomArchedProjectile, "RandomArchedProjectile") {
    type.Base<ArchedProjectile>()
        .Field("RandomMin", &RandomArchedProjectile::RandomMin)
        .Field("RandomMax", &RandomArchedProjectile::RandomMax);
}

GRAVIK_REFLECT(FallingProjectile, "FallingProjectile") {
    type.Base<BaseProjectile>();
}

GRAVIK_REFLECT(BombProjectile, "BombProjectile") {
    type.Base<BaseProjectile>()
        .Field("DamageOverTime", &BombProjectile::DamageOverTime)
        .Field("Duration", &BombProjectile::Duration)
        .Field("ExpandableBomb", &BombProjectile::ExpandableBomb)
        .Field("ExpandTargetSize", &BombProjectile::ExpandTargetSize)
        .Field("ExpandDuration", &BombProjectile::ExpandDuration);
}

GRAVIK_REFLECT(HealProjectile, "HealProjectile") {
    type.Base<BaseProjectile>()
        .Field("DamageOverTime", &HealProjectile::DamageOverTime)
        .Field("Duration", &HealProjectile::Duration);
}

GRAVIK_REFLECT(BoomerangProjectile, "BoomerangProjectile") {
    type.Base<BaseProjectile>();
}
