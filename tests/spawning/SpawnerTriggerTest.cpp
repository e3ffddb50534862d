/*
 * Moves a monster and then the hero into a trigger area and checks that only the hero starts the
 * two listed spawners, and that walking in again changes nothing. Movement is done by setting
 * positions and stepping the clock, so that physics can report the overlap.
 */
#include <gtest/gtest.h>

#include "SpawningFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Transform.h"
#include "spawning/SpawnerTrigger.h"

using namespace engine;
using namespace Gravik;

namespace {

class SpawnerTriggerTest : public SpawningFixture {
protected:
    // A moving body with the tag, far from the trigger.
    SceneObject* Walker(const char* tag) {
        SceneObject* o = Make(tag);
        o->SetTag(tag);
        o->transform().SetPosition({20, 0, 0});
        // A kinematic body is not pushed by gravity or contacts, so a walker stays where the test
        // puts it.
        o->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* circle = o->AddComponent<CircleCollider2D>();
        circle->SetIsTrigger(true);
        circle->SetRadius(0.4f);
        return o;
    }
};

// Only the hero sets it off, once however often it walks in: its spawners one a frame.
TEST_F(SpawnerTriggerTest, TheHeroStartsItsSpawnersOnce) {
    MakePool({{CombatCharacterType::Slime, 4}});
    LocationSpawner* first = MakeSpawner({Wave(1, 1)}, "First");
    LocationSpawner* second = MakeSpawner({Wave(1, 1)}, "Second");
    SceneObject* area = Make("Area");
    // Kept inactive until the collider and the spawner list are set, so start-up sees both.
    area->SetActive(false);
    area->AddComponent<BoxCollider2D>()->SetSize({2, 2});
    area->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* trigger = area->AddComponent<SpawnerTrigger>();
    trigger->Spawners = {first, second};
    area->SetActive(true);
    SceneObject* monster = Walker("Monster");
    SceneObject* hero = Walker("Player");
    StepSeconds(0.1f);

    monster->transform().SetPosition({0, 0, 0});
    StepSeconds(0.1f);
    EXPECT_FALSE(first->HasBeenTriggered());
    EXPECT_FALSE(trigger->Activated());

    hero->transform().SetPosition({0, 0, 0});
    int frames = 0;
    // The overlap may take a few frames to be reported. The limit of ten keeps a failure from
    // looping forever.
    while (!first->HasBeenTriggered() && frames < 10) {
        Step();
        ++frames;
    }
    ASSERT_TRUE(first->HasBeenTriggered());
    EXPECT_TRUE(trigger->Activated());
    StepSeconds(0.1f);
    EXPECT_TRUE(second->HasBeenTriggered());

    hero->transform().SetPosition({20, 0, 0});
    StepSeconds(0.1f);
    hero->transform().SetPosition({0, 0, 0});
    StepSeconds(0.1f);
    EXPECT_TRUE(trigger->Activated());
    // Nobody kills the spawned slimes, so both spawners are still active after the second visit.
    EXPECT_EQ(Spawner::ActiveSpawnerCount(), 2);
}

}  // namespace
