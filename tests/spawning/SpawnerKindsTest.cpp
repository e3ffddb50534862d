/*
 * Checks where marker, zone and drop spawners put their monsters, and what happens when walls
 * leave no free place. Each test fills the slime pool, gets an inactive spawner from MakeKind,
 * adds its markers or ranges, then activates it and steps once before triggering. Positions are
 * taken inside the spawn event, since a monster may move in later frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpawningFixture.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Transform.h"
#include "spawning/Spawner.h"
#include "spawning/SpawnerKinds.h"

using namespace engine;
using namespace Gravik;

namespace {

class SpawnerKindsTest : public SpawningFixture {
protected:
    // The spawner comes back inactive, unlike one from MakeSpawner, so that a test can still add
    // child markers or set fields before start-up. The caller has to activate it.
    template <typename T>
    T* MakeKind(std::vector<SpawnWaveRef> waves, Vector3 at = {}) {
        SceneObject* object = Make(TypeName());
        object->transform().SetPosition(at);
        object->SetActive(false);
        auto* spawner = object->AddComponent<T>();
        spawner->SpawnWaves = std::move(waves);
        return spawner;
    }
    static std::string TypeName() { return "Kind"; }

    // A wall block on the static-wall layer.
    void Wall(Vector3 at, Vector2 size) {
        SceneObject* wall = Make("Wall");
        wall->SetLayer(14);
        wall->transform().SetPosition(at);
        wall->AddComponent<BoxCollider2D>()->SetSize(size);
    }

    std::vector<Vector3> SpawnedPositions(Spawner& spawner, float seconds) {
        std::vector<Vector3> out;
        spawner.MonsterSpawned.Add([&out](int32_t, int32_t id) {
            if (SceneObject* m = EntityManager::Get(id)) out.push_back(m->transform().position());
        });
        // The listener is added before the trigger so that no spawn goes unrecorded.
        spawner.TriggerSpawner();
        StepSeconds(seconds);
        return out;
    }
};

// Markers in turn, a marker group giving its own children instead of itself.
TEST_F(SpawnerKindsTest, APatternUsesItsMarkersInTurn) {
    MakePool({{CombatCharacterType::Slime, 5}});
    auto* pattern = MakeKind<PatternSpawner>({Wave(1, 5)});
    // The spawner and the group stay at the origin, so each marker's local x is also its world x.
    Make("A", &pattern->transform())->transform().SetLocalPosition({1, 0, 0});
    SceneObject* group = Make("Group", &pattern->transform());
    Make("B", &group->transform())->transform().SetLocalPosition({2, 0, 0});
    Make("C", &group->transform())->transform().SetLocalPosition({3, 0, 0});
    pattern->sceneObject().SetActive(true);
    Step();
    std::vector<Vector3> at = SpawnedPositions(*pattern, 0.5f);
    std::vector<float> xs;
    for (const Vector3& p : at) xs.push_back(p.x);
    // Five spawns over the markers at 1, 2 and 3 wrap round after the third. Had the group counted
    // as a marker, a 0 would show up.
    EXPECT_EQ(xs, (std::vector<float>{1, 2, 3, 1, 2}));
}

// A zone that is all wall gives up after its draws and spawns at its own position; a drop with no
// free landing point kills its monster the next frame, which counts for the spawner.
TEST_F(SpawnerKindsTest, BlockedZonesAndDropsFallBack) {
    MakePool({{CombatCharacterType::Slime, 3}});
    // The wall covers 0 to 20 on both axes, so a 4 by 4 zone at (10, 10) lies wholly inside it.
    Wall({10, 10, 0}, {20, 20});
    auto* zone = MakeKind<ZoneSpawner>({Wave(1, 1)}, {10, 10, 0});
    zone->Size = {4, 4};
    zone->sceneObject().SetActive(true);
    Step();
    std::vector<Vector3> at = SpawnedPositions(*zone, 0.2f);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0], Vector3(10, 10, 0));

    auto* drop = MakeKind<DropSpawner>({Wave(1, 1)}, {12, 12, 0});
    // From (12, 12) an offset of at most 2 stays between 10 and 14 on each axis, still within the
    // wall.
    drop->Offset = FloatRange(1, 2);
    drop->sceneObject().SetActive(true);
    Step();
    bool killed = false;
    drop->SpawnerKilled.Add([&killed](int32_t) { killed = true; });
    std::vector<Vector3> dropped = SpawnedPositions(*drop, 0.2f);
    // The blocked monster is reported as spawned first and then as killed. The wave holds only
    // one, so that single death also ends the spawner.
    EXPECT_EQ(dropped.size(), 1u);
    EXPECT_EQ(drop->TotalKilled(), 1);
    EXPECT_TRUE(killed);
}

// In the open a drop flies from the marker to a point Offset away and lands there.
TEST_F(SpawnerKindsTest, ADropLandsWithinItsOffset) {
    MakePool({{CombatCharacterType::Slime, 1}});
    auto* drop = MakeKind<DropSpawner>({Wave(1, 1)}, {0, 0, 0});
    drop->Offset = FloatRange(1, 2);
    drop->sceneObject().SetActive(true);
    Step();
    int32_t spawned = 0;
    Vector3 leaving;
    drop->MonsterSpawned.Add([&](int32_t, int32_t id) {
        spawned = id;
        leaving = EntityManager::Get(id)->transform().position();
    });
    drop->TriggerSpawner();
    Step(2);
    SceneObject* monster = EntityManager::Get(spawned);
    // Stops the test here if no spawn was reported within two frames, as the checks below
    // dereference the monster.
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(leaving, Vector3(0, 0, 0)) << "it leaves from the marker";
    StepSeconds(1.0f);
    float distance = Vector3::Distance(monster->transform().position(), {0, 0, 0});
    // One second gives the flight time to end. The small margin on both bounds absorbs float
    // rounding in the distance.
    EXPECT_GE(distance, 1.0f - 1e-4f);
    EXPECT_LE(distance, 2.0f + 1e-4f);
    // No kill tells a real landing from the blocked case.
    EXPECT_EQ(drop->TotalKilled(), 0);
}

}  // namespace
