/*
 * Draws loot to the object that carries this component and hands it over on arrival. The trigger
 * callbacks only sort loot: what is in sight starts being pulled, the rest waits in the watch
 * list. Update then does the work each frame, first moving waiting loot that has come into sight
 * to the pulled lists, then speeding up, moving or handing over every pulled piece. Start must
 * have read the collector id before pulling begins, because the id decides what may be collected.
 */
#include "combat/CollectLoot.h"

#include <algorithm>

#include "ai/LineOfSightX.h"
#include "core/scene/ComponentX.h"
#include "core/scene/Layer.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "shared/EntityManager.h"
#include "towers/ICollectible.h"

using namespace engine;
using namespace Gravik;

GRAVIK_REFLECT(CollectLoot, "CollectLoot") {
    type.Base<Behaviour>().Interface<IDestroyOnDie>().Field("Acceleration", &CollectLoot::Acceleration);
}

namespace Gravik {

namespace {

// The collectible parts of the loot object and its active children.
std::vector<ICollectible*> CollectiblesOf(const Transform& loot) {
    return loot.sceneObject().GetComponentsInChildren<ICollectible>(false);
}

// An empty list gives true, so loot without collectible parts counts as collectable: it is pulled
// in and destroyed on arrival.
bool AllCanCollect(const std::vector<ICollectible*>& parts, int32_t collectorId) {
    return std::all_of(parts.begin(), parts.end(),
                       [collectorId](ICollectible* c) { return c->CanCollect(collectorId); });
}

// Loot closer than this is reached, whatever its speed.
constexpr float kReachDistance = 0.5f;

}  // namespace

// Zero until Awake has found the circle, and for an object that has none.
float CollectLoot::Radius() const {
    const CircleCollider2D* circle = circleCollider.get();
    return circle ? circle->radius() : 0.0f;
}

void CollectLoot::Awake() {
    EntityManager::Register(this, 0);
    circleCollider = GetComponent<CircleCollider2D>();
    sceneObject().SetLayer(static_cast<int>(Layer::Collector));
}

void CollectLoot::Start() {
    collectorId = ComponentX::GetID(this);
}

void CollectLoot::OnDestroy() {
    EntityManager::Unregister(this, 0);
}

// Compares addresses, so an entry whose loot was destroyed matches no live loot.
bool CollectLoot::IsPulling(const Transform& loot) const {
    return std::any_of(loots.begin(), loots.end(), [&loot](const auto& h) { return h.get() == &loot; });
}

bool CollectLoot::InSight(const Transform& loot) const {
    static const std::vector<int> pits = {static_cast<int>(Layer::Pit)};
    return LineOfSightX::HasLineOfSight(transform().position(), loot, static_cast<int>(Layer::Collectible),
                                        0.5f, true, false, &pits);
}

void CollectLoot::OnTriggerEnter2D(Collider2D& other) {
    Transform& loot = other.transform();
    if (IsPulling(loot)) return;
    if (InSight(loot))
        StartPulling(loot);
    else
        watch.emplace_back(&loot);
}

// Leaving the circle only ends the waiting. Loot already being pulled stays in the lists and keeps
// coming.
void CollectLoot::OnTriggerExit2D(Collider2D& other) {
    const Transform* loot = &other.transform();
    std::erase_if(watch, [loot](const auto& h) { return h.get() == loot; });
}

void CollectLoot::AddLoot(Transform& loot) {
    // Loot pulled twice would be handed over twice: loot waiting to be seen is pulled now instead.
    std::erase_if(watch, [&loot](const auto& h) { return h.get() == &loot; });
    if (!IsPulling(loot)) StartPulling(loot);
}

void CollectLoot::StartPulling(Transform& loot) {
    loots.emplace_back(&loot);
    speeds.push_back(0.0f);
    // Asked once here and used only to decide whether the loot moves; Update asks again on
    // arrival, when the answer may have changed.
    canCollectLoot.push_back(AllCanCollect(CollectiblesOf(loot), collectorId));
}

void CollectLoot::Forget(size_t i) {
    const auto at = static_cast<std::ptrdiff_t>(i);
    loots.erase(loots.begin() + at);
    speeds.erase(speeds.begin() + at);
    canCollectLoot.erase(canCollectLoot.begin() + at);
}

void CollectLoot::Update() {
    // Loot destroyed by something else is forgotten.
    std::erase_if(watch, [](const auto& h) { return !h; });
    // The index advances only when nothing was erased, since an erase slides the next entry into
    // place i. Loot promoted here gets its first pull later in this same Update.
    for (size_t i = 0; i < watch.size();) {
        Transform* loot = watch[i].get();
        if (InSight(*loot)) {
            watch.erase(watch.begin() + static_cast<std::ptrdiff_t>(i));
            StartPulling(*loot);
        } else {
            ++i;
        }
    }

    const float dt = Time::deltaTime();
    const Vector3 here = transform().position();
    for (size_t i = 0; i < loots.size();) {
        Transform* loot = loots[i].get();
        if (!loot) {
            Forget(i);
            continue;
        }
        // With Acceleration 10 and a dt of 0.02, the first frame gives speed 0.2 and step 0.004,
        // the second 0.4 and 0.008.
        speeds[i] += Acceleration * dt;
        const float step = speeds[i] * dt;
        const float d = Vector3::Distance(here, loot->position());
        // The second test covers fast loot: a step longer than the remaining distance counts as
        // arrival.
        if (d < kReachDistance || d < step) {
            const std::vector<ICollectible*> parts = CollectiblesOf(*loot);
            if (AllCanCollect(parts, collectorId)) {
                for (ICollectible* part : parts) part->OnCollected(collectorId);
                Object::Destroy(&loot->sceneObject());
            } else {
                for (ICollectible* part : parts) part->OnCollectFailed(collectorId);
            }
            // Dropped after a refusal too, so the parts hear of one failure and not one per frame;
            // the loot itself is left in the scene.
            Forget(i);
            continue;
        }
        if (canCollectLoot[i]) loot->SetPosition(Vector3::MoveTowards(loot->position(), here, step));
        ++i;
    }
}

}  // namespace Gravik
