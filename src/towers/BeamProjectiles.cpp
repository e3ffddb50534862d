/*
 * Drives beams, which are drawn by renderer components while the projectile manages targets and
 * lifetime. A single beam gets its two ends in Init and lasts for Duration; the laser kind also
 * lays a box collider over what is drawn. A path beam collects a chain of targets up front,
 * watches each one's Health and rebuilds the tail when a link dies. The lightning kind adds the
 * renderer's arrival events: a target is damaged on a timer once the beam has reached it, and
 * loses this projectile's stun when it leaves the chain or the beam ends.
 */
#include "towers/BeamProjectiles.h"

#include <algorithm>

#include "combat/Damage.h"
#include "combat/EntityUtility.h"
#include "combat/Health.h"
#include "combat/StatusEffectsQuery.h"
#include "core/scene/ComponentX.h"
#include "core/scene/TransformX.h"
#include "core/values/Vector3X.h"
#include "engine/light/Light2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "shared/Entity.h"
#include "shared/EntityManager.h"
#include "towers/BeamRenderers.h"
#include "towers/FireProjectile.h"
#include "world/PositionUtility.h"

using namespace engine;

namespace Gravik {

namespace {

// Goes through the entity id; null when no Health is registered under it.
Health* HealthOf(const Transform& target) {
    return EntityManager::Get<Health>(EntityManager::GetID(target.sceneObject()));
}

}  // namespace

// ---- BeamProjectileBase.

bool BeamProjectileBase::Init(Transform* newTarget, int32_t newOwnerId) {
    // Runs first because TryResetAttackTimer finds the owner's tree by the id stored here. Its
    // result can be ignored, as the base version returns true in every case.
    BaseProjectile::Init(newTarget, newOwnerId);
    const Health* health = newTarget ? HealthOf(*newTarget) : nullptr;
    // A target without Health is accepted; just a missing or dead one is refused. The owner's
    // attack timer is then reset and the projectile shuts down before any beam is made.
    if (!newTarget || (health && health->IsDead())) {
        TryResetAttackTimer();
        Shutdown();
        return false;
    }
    return true;
}

// ---- BeamProjectile.

bool BeamProjectile::Init(Transform* newTarget, int32_t newOwnerId) {
    if (!BeamProjectileBase::Init(newTarget, newOwnerId)) return false;
    // Created as a child of the projectile, so the beam goes when the projectile is destroyed.
    SceneObject* beam = BeamTemplate ? Instantiate(*BeamTemplate, transform().position(),
                                                   Quaternion::identity(), &transform())
                                     : nullptr;
    ComponentX::GetOrAddComponent<Entity>(this)->Init();
    renderer = beam ? beam->GetComponentInChildren<BeamRenderer>(true) : nullptr;
    endsAtWall = false;
    if (BeamRenderer* r = renderer.get()) {
        r->TravelSpeed = TravelSpeed;
        r->UseTransforms = UseTransforms;
        if (UseTransforms) {
            r->FromTransform = &transform();
            // Prefers the object of the target's entity and falls back to the aimed transform when
            // there is none.
            SceneObject* entity = EntityManager::Get(newTarget->sceneObject());
            r->ToTransform = entity ? &entity->transform() : newTarget;
        } else {
            Vector3 end = newTarget->position();
            // The target gives just the direction here, not the length. From (0, 0) towards (3, 4)
            // the direction is (0.6, 0.8), and the search for an end point starts
            // toPositionPadding along it with MaxDistance as its reach; the distance of 5 to the
            // target plays no part.
            if (ExtendToMaxDistance) {
                const Vector3 dir = (newTarget->position() - transform().position()).normalized();
                end = PositionUtility::GetValidPositionInDirection(
                    transform().position() + dir * toPositionPadding, dir, MaxDistance, false, endsAtWall,
                    0.0f);
            }
            r->FromPosition = transform().position();
            r->ToPosition = end;
        }
        // endsAtWall was cleared above and is handed on only to the extended search, so the other
        // two cases report no wall. Show follows once both ends are set.
        r->HitsWall(endsAtWall);
        r->Show();
    }
    if (Light2D* light = GetComponentInChildren<Light2D>(true)) lightGo = &light->sceneObject();
    Shutdown(Duration);
    return true;
}

void BeamProjectile::LateUpdate() {
    // Keeps the start on the projectile after the frame's updates have moved it; a fixed end point
    // stays where Init put it.
    if (BeamRenderer* r = renderer.get()) r->FromPosition = transform().position();
}

void BeamProjectile::OnShutdown() {
    if (!isApplicationQuitting)
        if (SceneObject* light = lightGo.get()) light->SetActive(false);
    // Destroys directly instead of calling End, so a beam doesn't return to the pool.
    Object::Destroy(&sceneObject());
}

// ---- LaserBeamProjectile.

void LaserBeamProjectile::Initialize() {
    BeamProjectile::Initialize();
    boxCollider = GetComponentInChildren<BoxCollider2D>(true);
    // Stays off until Init succeeds, so the box can't touch anything while it still has its
    // template size and place.
    if (BoxCollider2D* box = boxCollider.get()) box->SetEnabled(false);
}

bool LaserBeamProjectile::Init(Transform* newTarget, int32_t newOwnerId) {
    const bool ok = BeamProjectile::Init(newTarget, newOwnerId);
    if (ok)
        if (BoxCollider2D* box = boxCollider.get()) box->SetEnabled(true);
    return ok;
}

void LaserBeamProjectile::Update() {
    BoxCollider2D* box = boxCollider.get();
    const BeamRenderer* r = renderer.get();
    if (!isInit() || !box || !r) return;
    // Length comes from the renderer each frame and height is kept: a Magnitude of 6 on a box 0.5
    // high gives 6 by 0.5. The hit area thus follows the beam as drawn.
    box->SetSize({r->Magnitude(), box->size().y});
    Transform& t = box->transform();
    t.SetPosition(r->Center());
    TransformX::SetRotationZ(t, Vector3X::ToAngle(r->Direction()));
}

// ---- BeamPathProjectile.

bool BeamPathProjectile::Init(Transform* newTarget, int32_t newOwnerId) {
    if (!BeamProjectileBase::Init(newTarget, newOwnerId)) return false;
    // The whole chain is chosen, and its deaths watched, before the renderer starts drawing.
    AddTargetsRecursive(newTarget, MaxTargets());
    bounceSequence = GetComponent<BeamPathRenderer>();
    if (BeamPathRenderer* path = bounceSequence.get()) {
        path->TravelSpeed = TravelSpeed;
        path->Targets = chain;
        path->Show(0);
    }
    return true;
}

void BeamPathProjectile::AddTargetsRecursive(Transform* current, int32_t count) {
    // Each search starts from the target just added. With a count of 3 and first target A, it adds
    // A, then B nearest to A, then C nearest to B. It ends early when nothing is in reach, and a
    // count of 0 or less adds nothing.
    while (current && count > 0) {
        AddTarget(*current);
        current = GetNextTarget(*current);
        --count;
    }
}

void BeamPathProjectile::AddTarget(Transform& target) {
    chain.emplace_back(&target);
    const int32_t id = EntityManager::GetID(target.sceneObject());
    Health* health = EntityManager::Get<Health>(id);
    // Without Health the target still joins the chain, but there is no death to watch.
    if (!health) return;
    targetHealths[id] = health;
    health->Died.Add(this, &BeamPathProjectile::OnTargetDied);
}

Team BeamPathProjectile::ChainTeam() const {
    // A placed or cloned projectile has no launcher, so its Damage's team decides, and Hero when
    // that is missing too.
    if (const FireProjectile* launcher = Launcher()) return launcher->Team;
    if (const Damage* d = damage.get()) return d->Team();
    return Team::Hero;
}

Transform* BeamPathProjectile::GetNextTarget(const Transform& source) const {
    const EntityUtility::ColliderFilter notChained = [this](Collider2D& collider) {
        // Removal from the chain also drops the map entry, which makes a living target eligible
        // again.
        return !targetHealths.contains(EntityManager::GetID(collider.sceneObject()));
    };
    const Vector3 from = source.position();
    Transform* nearest = nullptr;
    float best = 0.0f;
    for (Transform* candidate : EntityUtility::GetNearbyEntities(TeamX::OpponentTeam(ChainTeam()), from,
                                                                 BounceDistance, {notChained})) {
        const float d = Vector3::Distance(from, candidate->position());
        if (!nearest || d < best) {
            nearest = candidate;
            best = d;
        }
    }
    return nearest;
}

void BeamPathProjectile::RemoveTargetAtIndex(size_t index) {
    if (index >= chain.size()) return;
    // Copied before the erase, because unsubscribing and the OnTargetRemoved hook still need the
    // transform.
    const Handle<Transform> removed = chain[index];
    chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(index));
    if (Transform* t = removed.get()) {
        const int32_t id = EntityManager::GetID(t->sceneObject());
        if (auto it = targetHealths.find(id); it != targetHealths.end()) {
            if (Health* h = it->second.get()) h->Died.Remove(this, &BeamPathProjectile::OnTargetDied);
            targetHealths.erase(it);
        }
        OnTargetRemoved(*t);
    }
}

void BeamPathProjectile::OnTargetDied(int32_t entityId) {
    const Health* health = EntityManager::Get<Health>(entityId);
    // Matches by the Health's transform, or by entity id when the Health is no longer registered.
    const auto found =
        std::find_if(chain.begin(), chain.end(), [health, entityId](const Handle<Transform>& t) {
            return t && (health ? t.get() == &health->transform()
                                : EntityManager::GetID(t->sceneObject()) == entityId);
        });
    if (found == chain.end()) return;
    const size_t index = static_cast<size_t>(found - chain.begin());
    while (chain.size() > index) RemoveTargetAtIndex(index);
    // Happens when the first target dies, as nothing is left to bounce from.
    if (chain.empty()) {
        Shutdown();
        return;
    }
    Transform* last = chain.back().get();
    Transform* next = last ? GetNextTarget(*last) : nullptr;
    // With BounceCount 3 and chain A, B, C, D, the death of B leaves A, so up to 3 + 1 - 1 = 3
    // targets are added, starting near A. C and D may be picked again, and drawing resumes at
    // index 1.
    AddTargetsRecursive(next, BounceCount + 1 - static_cast<int32_t>(chain.size()));
    if (BeamPathRenderer* path = bounceSequence.get()) {
        path->Targets = chain;
        path->Show(static_cast<int>(index));
    }
}

void BeamPathProjectile::OnShutdown() {
    // The targets may outlive the beam, so its handlers must come off first.
    for (auto& [id, health] : targetHealths)
        if (Health* h = health.get()) h->Died.Remove(this, &BeamPathProjectile::OnTargetDied);
    Object::Destroy(&sceneObject());
}

// ---- LightningBeamProjectile.

bool LightningBeamProjectile::Init(Transform* newTarget, int32_t newOwnerId) {
    if (!BeamPathProjectile::Init(newTarget, newOwnerId)) return false;
    if (BeamPathRenderer* path = bounceSequence.get()) {
        path->DestinationReached.Add(this, &LightningBeamProjectile::OnDestinationReached);
        path->FinalDestinationReached.Add(this, &LightningBeamProjectile::OnFinalDestinationReached);
    }
    return true;
}

void LightningBeamProjectile::OnDestinationReached(Transform*, Transform* to) {
    if (!to) return;
    if (Health* h = HealthOf(*to)) reached.emplace_back(h);
}

void LightningBeamProjectile::OnFinalDestinationReached(Transform*, Transform*) {
    // Lifespan counts from the arrival at the last target. A further arrival replaces the pending
    // shutdown and so restarts the count.
    Shutdown(Lifespan);
}

void LightningBeamProjectile::Update() {
    // Counts down to 0 or below, and the frame after that deals damage. With an interval of 0.1
    // and frames of 0.04 s it goes 0.06, 0.02, -0.02, and the fourth frame strikes.
    if (tryDamageTimer > 0.0f) {
        tryDamageTimer -= Time::deltaTime();
        return;
    }
    tryDamageTimer = tryDamageInterval;
    Damage* d = damage.get();
    if (!d) return;
    // A copy, because a killing hit can reach OnTargetRemoved through the Died event and erase
    // from the list during the loop. The same chain of calls can end this projectile, hence the
    // check of self before each hit.
    const std::vector<Handle<Health>> hitNow = reached;
    const Handle<LightningBeamProjectile> self(this);
    for (const Handle<Health>& h : hitNow) {
        if (!self) return;
        if (Health* health = h.get(); health && !health->IsDead()) d->TryDealDamage(*health, 1.0f);
    }
}

void LightningBeamProjectile::OnTargetRemoved(Transform& target) {
    Health* health = HealthOf(target);
    const auto it = std::find(reached.begin(), reached.end(), Handle<Health>(health));
    // Targets the beam had not reached yet are left alone.
    if (!health || it == reached.end()) return;
    reached.erase(it);
    StatusEffectsQuery::RemoveStun(EntityManager::GetID(*health), EntityManager::GetID(*this));
}

void LightningBeamProjectile::OnShutdown() {
    // Must precede the base call, which destroys the object whose id the stuns are looked up by.
    for (const Handle<Health>& h : reached)
        if (Health* health = h.get(); health && !health->IsDead())
            StatusEffectsQuery::RemoveStun(EntityManager::GetID(*health), EntityManager::GetID(*this));
    BeamPathProjectile::OnShutdown();
}

void LightningBeamProjectile::OnDestroyed() {
    BeamPathProjectile::OnDestroyed();
    if (BeamPathRenderer* path = bounceSequence.get()) {
        path->DestinationReached.Remove(this, &LightningBeamProjectile::OnDestinationReached);
        path->FinalDestinationReached.Remove(this, &LightningBeamProjectile::OnFinalDestinationReached);
    }
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(BeamProjectileBase, "BeamProjectileBase") {
    type.Base<BaseProjectile>();
}

GRAVIK_REFLECT(BeamProjectile, "BeamProjectile") {
    // ExtendToMaxDistance has an effect only while UseTransforms is off.
    type.Base<BeamProjectileBase>()
        .Field("Duration", &BeamProjectile::Duration)
        .Field("BeamTemplate", &BeamProjectile::BeamTemplate)
        .Field("UseTransforms", &BeamProjectile::UseTransforms)
        .Field("ExtendToMaxDistance", &BeamProjectile::ExtendToMaxDistance);
}

GRAVIK_REFLECT(LaserBeamProjectile, "LaserBeamProjectile") {
    type.Base<BeamProjectile>();
}

GRAVIK_REFLECT(BeamPathProjectile, "BeamPathProjectile") {
    // BounceCount excludes the first target: 3 bounces make a chain of up to 4.
    type.Base<BeamProjectileBase>()
        .Field("BounceCount", &BeamPathProjectile::BounceCount)
        .Field("BounceDistance", &BeamPathProjectile::BounceDistance);
}

GRAVIK_REFLECT(LightningBeamProjectile, "LightningBeamProjectile") {
    type.Base<BeamPathProjectile>().Field("Lifespan", &LightningBeamProjectile::Lifespan);
}
