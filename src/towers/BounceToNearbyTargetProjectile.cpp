/*
 * Carries a hit on to further victims by cloning the shot. OnCollided notes the struck object,
 * looks for the closest opponent within BounceDistance() and sends a copy towards it, before the
 * base class deals with the hit itself. Init aims only the first shot, since a copy already has
 * its direction. The chain hangs together through one shared list, which the copies point to.
 */
#include "towers/BounceToNearbyTargetProjectile.h"

#include <algorithm>
#include <cmath>

#include "combat/Damage.h"
#include "combat/EntityUtility.h"
#include "core/scene/LayerUtility.h"
#include "engine/base/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace Gravik {

namespace {

void Face(Transform& transform, const Vector3& point) {
    const Vector3 d = point - transform.position();
    transform.SetRotation(Quaternion::Euler(0.0f, 0.0f, std::atan2(d.y, d.x) * Mathf::Rad2Deg));
}

}  // namespace

bool BounceToNearbyTargetProjectile::Init(Transform* newTarget, int32_t newOwnerId) {
    Projectile::Init(newTarget, newOwnerId);
    if (InitialProjectile) {
        if (newTarget) Face(transform(), newTarget->position());
        return true;
    }
    // Reached only with InitialProjectile cleared: the range becomes the same distance the search
    // for the next victim used.
    if (CustomBounceDistance) MaxDistance = CustomMaxDistance;
    return true;
}

void BounceToNearbyTargetProjectile::OnCollided(SceneObject* struck) {
    if (struck && !LayerUtility::IsWallLayer(struck->layer()) && BounceCount > 0) {
        targets->emplace_back(struck);
        const std::shared_ptr<StruckList> chain = targets;
        // The struck object is already listed here, so the search cannot choose the victim the
        // shot has just hit. Holding the shared pointer keeps the list alive as long as the
        // filter.
        const EntityUtility::ColliderFilter notStruck = [chain](Collider2D& collider) {
            const Handle<SceneObject> object(&collider.sceneObject());
            return std::find(chain->begin(), chain->end(), object) == chain->end();
        };
        const Damage* d = damage.get();
        const Team opponents = TeamX::OpponentTeam(d ? d->Team() : Team::Hero);
        const Vector3 at = transform().position();
        Transform* next = nullptr;
        float best = 0.0f;
        for (Transform* t : EntityUtility::GetNearbyEntities(opponents, at, BounceDistance(), {notStruck})) {
            const float dist = Vector3::Distance(at, t->position());
            // The first candidate is taken whatever its distance; on a tie the earlier one stays.
            if (!next || dist < best) {
                next = t;
                best = dist;
            }
        }
        if (next) {
            SceneObject* copy = Instantiate(sceneObject(), at, transform().rotation(), nullptr);
            if (auto* clone = copy ? copy->GetComponent<BounceToNearbyTargetProjectile>() : nullptr) {
                clone->InitialProjectile = false;
                // Starting from 2, the copies carry 1 and then 0, and the last one sends none:
                // three victims at most.
                clone->BounceCount = BounceCount - 1;
                Face(clone->transform(), next->position());
                clone->targets = targets;
                if (Damage* cloneDamage = copy->GetComponent<Damage>(); cloneDamage && d)
                    cloneDamage->AddVictims(*d);
                clone->isInit(true);
            }
        }
    }
    Projectile::OnCollided(struck);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(BounceToNearbyTargetProjectile, "BounceToNearbyTargetProjectile") {
    type.Base<Projectile>()
        .Field("BounceCount", &BounceToNearbyTargetProjectile::BounceCount)
        .Field("CustomBounceDistance", &BounceToNearbyTargetProjectile::CustomBounceDistance)
        .Field("CustomMaxDistance", &BounceToNearbyTargetProjectile::CustomMaxDistance)
        .Field("InitialProjectile", &BounceToNearbyTargetProjectile::InitialProjectile);
}
