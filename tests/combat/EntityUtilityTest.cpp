/*
 * Checks three questions asked about entities: which ones are near a point, whether one flies and
 * whether one is ranged. The search tests lay out tagged roots, each with its collider on a child,
 * and compare the names of the transforms returned, which are those children and not the roots.
 * The other two tests build bare objects and vary one thing, the seeker's tags or a registered
 * launcher.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "combat/EntityUtility.h"
#include "engine/path/Seeker.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Transform.h"
#include "shared/Entity.h"
#include "shared/EntityManager.h"
#include "towers/FireProjectile.h"

using namespace engine;
using namespace Gravik;

namespace {

class EntityUtilityTest : public EngineTest {
protected:
    // An entity whose root carries the tag and whose health collider sits on a child on the layer.
    Transform* Health(const std::string& name, const std::string& tag, int layer, Vector2 at) {
        SceneObject* root = Make(name);
        root->SetTag(tag);
        root->transform().SetPosition({at.x, at.y, 0});
        // The child is named after the root with "Health" added, so the expected lists show that
        // the search returns the collider's transform.
        SceneObject* health = Make(name + "Health", &root->transform());
        health->SetLayer(layer);
        health->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
        root->AddComponent<Entity>();
        return &health->transform();
    }

    static std::vector<std::string> Names(const std::vector<Transform*>& found) {
        std::vector<std::string> names;
        for (Transform* t : found) names.push_back(t->sceneObject().name());
        return names;
    }
};

TEST_F(EntityUtilityTest, NearbyEntitiesAreTheTargetSidesTaggedHealthsInReach) {
    Health("Hero", "Player", 10, {1, 0});
    Health("Tower", "Tower", 10, {0, 1});
    Health("Ally", "Monster", 10, {-1, 0});
    Health("Spawner", "Spawner", 10, {0, -1});  // tag not accepted for either side
    Health("Monster", "Monster", 13, {2, 0});
    Health("Boss", "Boss", 13, {0, 2});
    Health("FarMonster", "Monster", 13, {9, 0});
    Health("FarHero", "Player", 10, {0, 9});

    struct Case {
        Team team;
        std::vector<std::string> expected;
    };
    // With a reach of 3, a hero's search takes layer 10 and a monster's or neutral's takes layer
    // 13. The layer picks the side, so Ally, tagged Monster but on layer 10, is found for the
    // hero. The tag must be accepted as well: Boss is only 2 away on layer 13 and is still left
    // out. FarMonster and FarHero, at 9, are out of reach.
    const Case cases[] = {
        {Team::Hero, {"HeroHealth", "TowerHealth", "AllyHealth"}},
        {Team::Monster, {"MonsterHealth"}},
        {Team::None, {"MonsterHealth"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found =
            Names(EntityUtility::GetNearbyEntities(c.team, Vector3(0, 0, 0), 3.0f));
        // Both lists are sorted because the order of the results is not part of what is checked.
        std::sort(found.begin(), found.end());
        std::vector<std::string> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << static_cast<int>(c.team);
    }
}

TEST_F(EntityUtilityTest, NearbyEntitiesPassEveryFilterAndSearchAroundTheSource) {
    Health("Near", "Monster", 13, {5, 0});
    Health("Other", "Monster", 13, {5, 1});
    SceneObject* source = Make("Source");
    source->transform().SetPosition({5, 0.5f, 0});
    // Near and Other are each 0.5 from the source, so distance can't separate them. Other passes
    // the second filter but not the first, so one refusal is enough to drop it.
    const std::vector<EntityUtility::ColliderFilter> filters = {
        [](Collider2D& c) { return c.sceneObject().name() != "OtherHealth"; },
        [](Collider2D&) { return true; },
    };
    EXPECT_EQ(Names(EntityUtility::GetNearbyEntities(Team::Monster, source->transform(), 1.0f, filters)),
              std::vector<std::string>{"NearHealth"});
    // The same reach of 1 around the origin finds nothing, since both stand about 5 away: the
    // search above really was centred on the source.
    EXPECT_TRUE(EntityUtility::GetNearbyEntities(Team::Monster, Vector3(0, 0, 0), 1.0f).empty());
}

TEST_F(EntityUtilityTest, FlyingMeansTheSeekerMayCrossPits) {
    struct Case {
        const char* what;
        bool seeker;
        uint32_t tags;
        bool flying;
    };
    // The bit 0b10 alone decides: having it makes a flyer with or without 0b01, and an object
    // without a seeker never counts as one.
    const Case cases[] = {
        {"no seeker", false, 0, false},
        {"walker", true, 0b01, false},
        {"flyer", true, 0b11, true},
        {"pits only", true, 0b10, true},
    };
    for (const Case& c : cases) {
        SceneObject* o = Make(c.what);
        if (c.seeker) o->AddComponent<Seeker>()->traversableTags = c.tags;
        EXPECT_EQ(EntityUtility::IsFlying(*o), c.flying) << c.what;
    }
}

TEST_F(EntityUtilityTest, RangedMeansALauncherIsRegisteredForTheEntity) {
    SceneObject* archer = Make("Archer");
    SceneObject* bow = Make("Bow", &archer->transform());
    // The entity has to be there before the bow's launcher is added, because the launcher
    // registers under it.
    archer->AddComponent<Entity>();
    bow->AddComponent<FireProjectile>();  // registers itself for the archer
    SceneObject* brute = Make("Brute");
    // The brute is an entity too, so its answer is false for want of a launcher and not for want
    // of an entity.
    brute->AddComponent<Entity>();

    EXPECT_TRUE(EntityUtility::IsRanged(*archer));
    // Asking from the child gives the same answer, as the bow belongs to the archer's entity.
    EXPECT_TRUE(EntityUtility::IsRanged(*bow));
    EXPECT_FALSE(EntityUtility::IsRanged(*brute));
}

}  // namespace
