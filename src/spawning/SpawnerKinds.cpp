/*
 * Decides where the spawner kinds put their monsters. The Initialize overrides settle the markers
 * first and then hand over to Spawner::Initialize; after that, GetSpawnPosition answers one point
 * per call and falls back to the spawner's own position rather than failing. DropSpawner also acts
 * on the monster itself, through OnSpawnMonster, and PatternSpawner carries an index from one call
 * to the next.
 */
#include "spawning/SpawnerKinds.h"

#include "ai/LineOfSightX.h"
#include "combat/Health.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"
#include "fx/TweenUtility.h"
#include "services/screens/RoutineManager.h"
#include "shared/EntityManager.h"
#include "world/PositionUtility.h"

using namespace engine;

namespace Gravik {

void LocationSpawner::Initialize() {
    if (!SpawnLocation) SpawnLocation = &transform();
    Spawner::Initialize();
}

Vector3 LocationSpawner::GetSpawnPosition() {
    // The marker is checked again here, as its handle may have emptied since Initialize filled it.
    Transform* marker = SpawnLocation ? SpawnLocation.get() : &transform();
    // Offset's value scales a point of the unit disc, so it is the greatest distance and not the
    // exact one: 2 with the disc point (0.5, 0) puts the monster 1 unit to the right.
    Vector2 disc = Random::insideUnitCircle() * Offset.NextValue();
    Vector3 at = marker->position();
    return {at.x + disc.x, at.y + disc.y, at.z};
}

void DropSpawner::OnSpawnMonster(SceneObject& monster) {
    Vector3 landing;
    // Not built yet: monsters carry no health radius until their movement lands; 0.5 stands in.
    const float healthRadius = 0.5f;
    // The search is centred on the spawner, though the monster starts its fall from the marker. A
    // point found over a pit counts as none, and landing is read only after a successful search.
    bool found = PositionUtility::TryGetRandomValidPositionNear(transform().position(), healthRadius,
                                                                Offset.Min, Offset.Max, landing) &&
                 !PositionUtility::IsOverPit(landing, 0.0f);
    Health* health = monster.GetComponentInChildren<Health>(true);
    if (!found) {
        Handle<Health> doomed(health);
        RoutineManager::DoNextFrame([doomed](const CallArgs&) {
            if (Health* h = doomed.get()) h->SilentKill();
        });
        return;
    }
    Transform* marker = SpawnLocation ? SpawnLocation.get() : &transform();
    monster.transform().SetPosition(marker->position());
    // Health stays off during the fall and only the animation's callback turns it on again. The
    // handle covers a monster that is gone before it lands.
    if (health) health->SetEnabled(false);
    Handle<Health> landed(health);
    TweenUtility::PlayDropAnimation(monster, landing, 0, [landed](SceneObject&) {
        if (Health* h = landed.get()) h->SetEnabled(true);
    });
}

void PatternSpawner::Initialize() {
    locations_.clear();
    // Goes two levels deep and no further: children A and B, where B holds B1 and B2, give A, B1,
    // B2. The list is cleared first so that a second run does not double it.
    for (int i = 0; i < transform().childCount(); ++i) {
        Transform* child = transform().GetChild(i);
        if (child->childCount() == 0) {
            locations_.emplace_back(child);
            continue;
        }
        for (int j = 0; j < child->childCount(); ++j) locations_.emplace_back(child->GetChild(j));
    }
    Spawner::Initialize();
}

Vector3 PatternSpawner::GetSpawnPosition() {
    // Also catches an empty list (0 >= 0), so the modulo below never divides by zero.
    if (nextIndex_ >= locations_.size() || !locations_[nextIndex_]) {
        Log::Error(
            "Invalid spawn location. Make sure you have the correct number of spawn locations for this "
            "pattern.",
            this);
        return transform().position();
    }
    Vector3 at = locations_[nextIndex_]->position();
    // Picks the marker for the next call, so the first monster uses marker 0 even with Randomize.
    // In order, three markers give 0, 1, 2, 0.
    if (Randomize)
        nextIndex_ = static_cast<size_t>(Random::Range(0, static_cast<int>(locations_.size())));
    else
        nextIndex_ = (nextIndex_ + 1) % locations_.size();
    return at;
}

Vector3 SummonSpawner::GetSpawnPosition() {
    // This moves the pattern's index on, so a blocked marker still uses up its turn.
    Vector3 point = PatternSpawner::GetSpawnPosition();
    if (PositionUtility::IsPositionValid(point, checkRadius, false)) return point;
    for (float radius : {0.1f, 0.2f, 0.4f, 0.8f, 1.6f, 3.2f}) {
        Vector3 found;
        // Equal minimum and maximum keep a search on one ring; the radius doubles until a point is
        // found.
        if (PositionUtility::TryGetRandomValidPositionNear(point, checkRadius, radius, radius, found))
            return found;
    }
    return transform().position();
}

Vector3 ZoneSpawner::GetSpawnPosition() {
    const Vector3 centre = transform().position();
    for (int tries = 0; tries < maxTries; ++tries) {
        // Size is the full width and height: an x of 4 draws from 2 left to 2 right of the centre.
        Vector3 point(centre.x + Random::Range(-Size.x / 2, Size.x / 2),
                      centre.y + Random::Range(-Size.y / 2, Size.y / 2), 0.0f);
        if (!PositionUtility::IsPositionValid(point, checkRadius, false)) continue;
        if (RequireLineOfSight &&
            !LineOfSightX::HasLineOfSight(point, transform(), sceneObject().layer(), 0.0f, false, true))
            continue;
        return point;
    }
    // The fallback is returned without the position or line-of-sight checks.
    return centre;
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(LocationSpawner, "LocationSpawner") {
    type.Base<Spawner>()
        .Field("Offset", &LocationSpawner::Offset)
        .Field("SpawnLocation", &LocationSpawner::SpawnLocation)
        .Field("DoNotPlaySpawnAnim", &LocationSpawner::DoNotPlaySpawnAnim);
}

GRAVIK_REFLECT(DropSpawner, "DropSpawner") {
    type.Base<LocationSpawner>();
}

GRAVIK_REFLECT(PatternSpawner, "PatternSpawner") {
    type.Base<Spawner>()
        .Field("Randomize", &PatternSpawner::Randomize)
        .Field("DoNotPlaySpawnAnim", &PatternSpawner::DoNotPlaySpawnAnim);
}

GRAVIK_REFLECT(SummonSpawner, "SummonSpawner") {
    type.Base<PatternSpawner>();
}

GRAVIK_REFLECT(ZoneSpawner, "ZoneSpawner") {
    type.Base<Spawner>()
        .Field("Size", &ZoneSpawner::Size)
        .Field("RequireLineOfSight", &ZoneSpawner::RequireLineOfSight);
}
