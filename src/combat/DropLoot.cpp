/*
 * Turns a death, or a direct call to HandleDropLoot, into loot objects thrown around the entity.
 * HandleDropLoot waits out the delay, Drop decides between one roll and repeated rolls, and
 * TryDropLoot makes a roll: it tests an entry's chance, gathers landing spots, then spawns the
 * objects. The two flags of DropLootResult steer the repeats, since only a roll that succeeded
 * without dropping is made again. Awake and OnDestroy join and leave the Died event of the health
 * on the same object.
 */
#include "combat/DropLoot.h"

#include <string>
#include <vector>

#include "combat/Health.h"
#include "combat/IDropLootListener.h"
#include "core/objects/ContainerManager.h"
#include "core/scene/ComponentX.h"
#include "core/scene/SceneObjectX.h"
#include "core/values/NumberX.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "fx/TweenUtility.h"
#include "shared/EntityManager.h"
#include "towers/ICollectible.h"
#include "world/PositionUtility.h"

using namespace engine;
using namespace Gravik;

GRAVIK_REFLECT(DropLoot, "DropLoot") {
    type.Base<Behaviour>()
        .Interface<IDestroyOnDieWithDelay>()
        .Field("LootTable", &DropLoot::LootTable)
        .Field("DropDelay", &DropLoot::DropDelay)
        .Field("DropDistance", &DropLoot::DropDistance)
        .Field("DropLocation", &DropLoot::DropLocation)
        .Field("UseCustomMaxTries", &DropLoot::UseCustomMaxTries)
        .Field("MaxTries", &DropLoot::MaxTries);
}

namespace Gravik {

namespace {

// The radius that a landing spot must keep clear: the template's first circle collider.
float CheckRadius(const SceneObject& lootTemplate) {
    const CircleCollider2D* circle = lootTemplate.GetComponentInChildren<CircleCollider2D>(true);
    // Without a circle collider a spot needs 0.1 of clearance.
    return circle ? circle->radius() : 0.1f;
}

}  // namespace

bool DropLoot::HasLoot() const {
    if (!LootTable) return false;
    for (const auto& drop : LootTable->LootDrops)
        if (drop && drop->Amount.Min > 0) return true;
    return false;
}

void DropLoot::Awake() {
    EntityManager::Register(this);
    if (Health* h = GetComponent<Health>()) {
        health = h;
        // A health that starts dead (a corpse placed in the level) never drops.
        if (!h->StartDead()) h->Died.Add(this, &DropLoot::OnDied);
    }
    if (!LootTable) return;
    const size_t before = LootTable->LootDrops.size();
    // Entries are removed from the table itself, so HasLoot and later rolls see the shortened
    // list. One error is logged however many entries went.
    std::erase_if(LootTable->LootDrops, [](const auto& drop) { return !drop || !drop->LootTemplate; });
    if (LootTable->LootDrops.size() != before) Log::Error("LootDrop.LootTemplate cannot be null!", this);
}

void DropLoot::OnDestroy() {
    EntityManager::Unregister(this);
    if (Health* h = health.get()) h->Died.Remove(this, &DropLoot::OnDied);
}

void DropLoot::OnDied(int32_t) {
    HandleDropLoot();
}

void DropLoot::HandleDropLoot() {
    if (!HasLoot()) return;
    // DieDelay answers 0.1 s more than this wait: a DropDelay of 0.5 makes it 0.6.
    if (DropDelay > 0.0f) {
        ComponentX::DoIn(
            this, [this](const CallArgs&) { Drop(); }, DropDelay);
        return;
    }
    Drop();
}

void DropLoot::Drop() {
    // The table is tested again because a delayed call can find it changed since HandleDropLoot
    // looked.
    if (!LootTable || !LootTable->AlwaysDrop) {
        TryDropLoot();
        return;
    }
    // If every entry misses its chance, the roll gives Success without Dropped and the loop goes
    // on. A drop, an empty table or a failed spot search ends it at once.
    for (int32_t roll = 0; roll < maxAlwaysDropRolls; ++roll)
        if (!TryDropLoot().TryAgain()) return;
    Log::Error(Format("DropLoot on '{0}': an always-drop table dropped nothing in {1} rolls; it was given up",
                      SceneObjectX::GetPath(sceneObject()), maxAlwaysDropRolls),
               this);
}

void DropLoot::ClearLootTable() {
    if (LootTable) LootTable->Clear();
}

DropLoot::DropLootResult DropLoot::TryDropLoot() {
    // A table without loot counts as a failed roll, which stops the repeats in Drop.
    DropLootResult result{HasLoot(), false};
    if (!result.Success) return result;
    // The roll walks its own list: a listener told of a drop may edit the table.
    const std::vector<std::shared_ptr<LootDrop>> drops = LootTable->LootDrops;
    // Read before the loop, like the list, so that a listener's edit cannot change the rule
    // halfway through a roll.
    const bool exclusive = LootTable->Exclusive;
    Transform* container = ContainerManager::TryGet(ContainerType::Loot, this);
    // A failed entry has no spawned object to notify, so one copy of its template is made to reach
    // the template's listener. It is looked up through the handle before each call, because the
    // listener may have destroyed it.
    Handle<SceneObject> failedCopy;
    auto failedListener = [&failedCopy]() -> IDropLootListener* {
        SceneObject* copy = failedCopy.get();
        return copy ? copy->GetComponent<IDropLootListener>() : nullptr;
    };

    for (const std::shared_ptr<LootDrop>& drop : drops) {
        SceneObject* lootTemplate = drop ? drop->LootTemplate.get() : nullptr;
        if (!lootTemplate) {
            Log::Error("Loot template cannot be null. Path: " + SceneObjectX::GetPath(sceneObject()), this);
            if (SceneObject* copy = failedCopy.get()) Object::Destroy(copy);
            return {false, false};
        }
        // Each entry has its own chance. A miss leaves the result untouched.
        if (!NumberX::Roll(drop->Chance)) continue;

        // Taken once per entry, so that the spot search and the spawn loop work with the same
        // number.
        const int32_t amount = drop->Amount.Value();
        const Vector3 origin = transform().position();
        std::vector<Vector3> spots;
        if (!HasDropLocation()) {
            const float checkRadius = CheckRadius(*lootTemplate);
            const int tries =
                UseCustomMaxTries ? MaxTries : PositionUtility::defaultRandomValidPositionNearMaxTries;
            int failures = 0;
            // Failures are counted in total, not in a row. With an amount of 5, two spots found
            // and then a third failure end the search with two spots.
            while (failures < maxDropPositionFailuresPermitted &&
                   static_cast<int32_t>(spots.size()) < amount) {
                Vector3 spot;
                if (PositionUtility::TryGetRandomValidPositionNear(origin, checkRadius, minDropDistance,
                                                                   DropDistance, spot, tries))
                    spots.push_back(spot);
                else
                    ++failures;
            }
        }
        const bool hasSpots = HasDropLocation() || !spots.empty();
        size_t spotIndex = 0;
        float flightDelay = 0.0f;
        int32_t dropsSucceeded = 0;

        for (int32_t i = 0; i < amount; ++i) {
            // Once the entry has failed, its remaining objects only notify the copy. An amount of
            // 3 without a spot gives one DropLootFailed event carrying 3, and up to three
            // OnDropLootFailed calls.
            if (!result.Success) {
                if (IDropLootListener* listener = failedListener()) listener->OnDropLootFailed();
                continue;
            }
            Vector3 landing;
            if (Transform* location = DropLocation.get()) {
                landing = location->position();
            } else if (!hasSpots) {
                result.Success = false;
                DropLootFailed.Invoke(drop, amount - dropsSucceeded);
                if (SceneObject* copy = engine::Instantiate(*lootTemplate, container)) failedCopy = copy;
                if (IDropLootListener* listener = failedListener()) listener->OnDropLootFailed();
                continue;
            } else {
                landing = spots[spotIndex];
                // Spots are reused in turn when there are fewer than objects: five objects on two
                // spots land on 0, 1, 0, 1, 0.
                spotIndex = (spotIndex + 1) % spots.size();
            }
            result.Dropped = true;
            ++dropsSucceeded;

            SceneObject* loot = engine::Instantiate(*lootTemplate, origin, Quaternion::identity(), container);
            if (!loot) continue;
            loot->SetName(SceneObjectX::WithoutTemplate(lootTemplate->name()));
            TweenUtility::PlayDropAnimation(*loot, landing, flightDelay);
            // The delayed call holds a handle, not the pointer, since the object may be gone
            // before its flight starts.
            Handle<SceneObject> spawned(loot);
            ComponentX::DoIn(
                this,
                [spawned](const CallArgs&) {
                    if (SceneObject* o = spawned.get())
                        if (auto* collectible = o->GetComponent<ICollectible>()) collectible->OnSpawned();
                },
                flightDelay);
            // The third object of an entry starts 0.3 s after the first. The delay begins at 0
            // again for the next entry, so entries fly side by side.
            flightDelay += dropDelay;
            // This call comes at once, while OnSpawned waits for the object's flight delay.
            if (auto* listener = loot->GetComponent<IDropLootListener>()) listener->OnDropLoot(*this);
        }

        // A failed entry ends the whole roll. In an exclusive table the first entry that drops
        // wins, so list order matters: if the first misses and the second drops, the third is not
        // rolled.
        if (!result.Success || (result.Dropped && exclusive)) break;
    }
    if (SceneObject* copy = failedCopy.get()) Object::Destroy(copy);
    return result;
}

}  // namespace Gravik
