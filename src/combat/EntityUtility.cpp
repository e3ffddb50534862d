/*
 * Answers questions about entities from their components, layers and tags. The area search starts
 * from the colliders on one team's health layer and narrows them by entity tag, caller filters and
 * line of sight; the overload taking a Transform only supplies its position.
 */
#include "combat/EntityUtility.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "ai/AStarTag.h"
#include "ai/LineOfSightX.h"
#include "core/scene/Layer.h"
#include "engine/path/Seeker.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"
#include "towers/FireProjectile.h"

using namespace engine;

namespace Gravik {

bool EntityUtility::IsFlying(const SceneObject& object) {
    const Seeker* seeker = object.GetComponent<Seeker>();
    // Each tag takes one bit of the mask, so a tag numbered 3 would be tested with 1 << 3 = 8.
    // Without a Seeker the answer is false.
    return seeker && (seeker->traversableTags & (1u << static_cast<int>(AStarTag::Pit))) != 0;
}

bool EntityUtility::IsRanged(const SceneObject& object) {
    return EntityManager::Get<FireProjectile>(object) != nullptr;
}

std::vector<Transform*> EntityUtility::GetNearbyEntities(Team targetTeam, const Vector3& position,
                                                         float distance,
                                                         const std::vector<ColliderFilter>& filters) {
    static constexpr std::string_view heroSide[] = {"Player", "Tower", "Monster"};
    static constexpr std::string_view monsterSide[] = {"Monster"};
    // Any team other than Hero, None included, searches the monster side.
    const bool hero = targetTeam == Team::Hero;
    const int layer = static_cast<int>(hero ? Layer::HeroHealth : Layer::MonsterHealth);
    const auto tags =
        hero ? std::span<const std::string_view>(heroSide) : std::span<const std::string_view>(monsterSide);

    std::vector<Transform*> found;
    // The query is flat: z is dropped here, while the line-of-sight test gets the full position.
    for (Collider2D* collider : Physics2D::OverlapCircleAll({position.x, position.y}, distance, 1 << layer)) {
        SceneObject& object = collider->sceneObject();
        if (object.layer() != layer) continue;
        // The layer is read from the collider's own object but the tag from the entity's root,
        // which is used without a null check.
        const SceneObject* root = EntityManager::Get(object);
        if (std::none_of(tags.begin(), tags.end(),
                         [root](std::string_view tag) { return root->CompareTag(tag); }))
            continue;
        // all_of is true for an empty list, so passing no filters restricts nothing.
        if (!std::all_of(filters.begin(), filters.end(),
                         [collider](const ColliderFilter& f) { return f(*collider); }))
            continue;
        if (!LineOfSightX::HasLineOfSight(position, collider->transform(), layer, 0.5f, false, false))
            continue;
        // One entry per collider: an entity with two matching colliders appears twice.
        found.push_back(&collider->transform());
    }
    return found;
}

std::vector<Transform*> EntityUtility::GetNearbyEntities(Team targetTeam, const Transform& source,
                                                         float distance,
                                                         const std::vector<ColliderFilter>& filters) {
    return GetNearbyEntities(targetTeam, source.position(), distance, filters);
}

}  // namespace Gravik
