/*
 * Tests the magnet that pulls loot towards its owner and collects it on arrival. Loot is listed
 * when it enters the circle or is passed to AddLoot, and is then asked whether it may be
 * collected, pulled if it is in sight, and told the outcome when reached. Collected loot is freed,
 * so the parts write what they hear into a Tally owned by the test, and handles tell whether the
 * object still exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "combat/CollectLoot.h"
#include "engine/base/Vector3.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Handle.h"
#include "shared/EntityManager.h"
#include "towers/ICollectible.h"

using namespace engine;
using namespace Gravik;

namespace {

// What the magnet told a part; kept by the test, since collected loot is freed.
struct Tally {
    bool allow = true;
    int collected = 0;
    int refused = 0;
    int32_t collector = -1;
};

// A collectible part that may refuse.
class Part : public Behaviour, public ICollectible {
public:
    // Used without a null check in the callbacks, so it must be set before the first step after
    // the part is added. The Tally must outlive the part.
    Tally* tally = nullptr;

    void OnSpawned() override {}
    void OnCollected(int32_t id) override {
        ++tally->collected;
        tally->collector = id;
    }
    bool CanCollect(int32_t) override { return tally->allow; }
    void OnCollectFailed(int32_t) override { ++tally->refused; }
};

}  // namespace

// Registers the base class and the interface of Part. The registration stands at global scope,
// which is why the unnamed namespace closes before it and opens again after it.
GRAVIK_REFLECT(Part, "Test.Loot.Part") {
    type.Base<Behaviour>().Interface<ICollectible>();
}

namespace {

// A magnet of radius 3 at the origin on a kinematic body, as on the hero.
class CollectLootTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // One Step is 0.02 s, so Step(10) is 0.2 s and StepSeconds(2.0f) is about 100 frames.
        SetFrameDelta(0.02f);
        SceneObject* hero = Make("Magnet");
        auto* circle = hero->AddComponent<CircleCollider2D>();
        circle->SetRadius(3.0f);
        circle->SetIsTrigger(true);
        hero->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        magnet = hero->AddComponent<CollectLoot>();
        magnet->Acceleration = 10.0f;
        Step();
    }
    // Loot with a trigger on the collectible layer and one collectible part.
    Part* Loot(Vector3 at, Tally& tally) {
        SceneObject* loot = Make("Coin");
        // Layer 17 is the loot's side of the pair; the magnet itself is on 16, as a test below
        // checks.
        loot->SetLayer(17);
        loot->transform().SetPosition(at);
        auto* circle = loot->AddComponent<CircleCollider2D>();
        circle->SetRadius(0.2f);
        circle->SetIsTrigger(true);
        Part* part = loot->AddComponent<Part>();
        part->tally = &tally;
        return part;
    }
    float Distance(const Part* part) const {
        return Vector3::Distance(part->transform().position(), magnet->transform().position());
    }

    CollectLoot* magnet = nullptr;
};

TEST_F(CollectLootTest, TheMagnetIsTheHerosAndSitsOnTheCollectorLayer) {
    EXPECT_EQ(EntityManager::Get<CollectLoot>(0), magnet);
    EXPECT_EQ(magnet->sceneObject().layer(), 16);
    EXPECT_FLOAT_EQ(magnet->Radius(), 3.0f);
}

TEST_F(CollectLootTest, LootInTheCircleIsPulledFasterAndFasterAndCollectedOnArrival) {
    Tally nearTally, farTally;
    Part* near = Loot({2.5f, 0, 0}, nearTally);
    Part* far = Loot({8, 0, 0}, farTally);
    // The handle turns false once the object is freed. The raw pointer near must not be followed
    // after that, so the loop tests the handle before it measures.
    Handle<SceneObject> nearObject(&near->sceneObject());
    std::vector<float> distances;
    for (int frame = 0; frame < 200 && nearObject; ++frame) {
        // Measured before the step, so the last entry is the distance just before collection and
        // must still be above 0.
        distances.push_back(Distance(near));
        Step();
    }
    ASSERT_FALSE(nearObject) << "never collected";
    EXPECT_EQ(nearTally.collected, 1);
    // At i = 3 the loop compares the way from entry 1 to 2 with that from entry 0 to 1. Six
    // entries give at least three such comparisons.
    ASSERT_GE(distances.size(), 6u);
    // Each frame covers more ground than the one before.
    for (size_t i = 3; i < distances.size(); ++i)
        EXPECT_GT(distances[i - 2] - distances[i - 1], distances[i - 3] - distances[i - 2]) << i;
    EXPECT_GT(distances.back(), 0.0f);
    EXPECT_FLOAT_EQ(far->transform().position().x, 8.0f);  // outside the circle
    EXPECT_EQ(farTally.collected, 0);
}

TEST_F(CollectLootTest, PartsHearTheCollectorsEntity) {
    Tally first, second;
    Part* part = Loot({1, 0, 0}, first);
    // A second part on the same object: one arrival must reach both, not just the first one found.
    part->sceneObject().AddComponent<Part>()->tally = &second;
    StepSeconds(2.0f);
    EXPECT_EQ(first.collected, 1);
    EXPECT_EQ(second.collected, 1);
    EXPECT_EQ(first.collector, EntityManager::GetID(*magnet));
}

TEST_F(CollectLootTest, RefusedLootStaysUntilReachedThenIsDroppedAndTakenUpWhenItComesBack) {
    Tally tally;
    tally.allow = false;
    Part* potion = Loot({2, 0, 0}, tally);
    Handle<SceneObject> object(&potion->sceneObject());
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(potion->transform().position().x, 2.0f);  // listed, not moved
    EXPECT_EQ(tally.refused, 0);

    magnet->transform().SetPosition({1.7f, 0, 0});  // the hero walks up to it
    // The magnet is now 0.3 from the potion, close enough to count as reached. The refusal is told
    // here once, while during the wait at a distance of 2 it was not.
    Step(2);
    EXPECT_EQ(tally.refused, 1);
    EXPECT_EQ(tally.collected, 0);
    ASSERT_TRUE(object);
    Step(10);
    EXPECT_EQ(tally.refused, 1);  // no longer listed

    tally.allow = true;  // the hero is hurt now
    // Dropped loot is listed again when it enters the circle anew. The two steps at x = 20 let the
    // physics see it leave; moving it straight to 3.5 might not count as a new entry. From the
    // magnet at 1.7 that is a distance of 1.8.
    potion->transform().SetPosition({20, 0, 0});
    Step(2);
    potion->transform().SetPosition({3.5f, 0, 0});
    StepSeconds(2.0f);
    EXPECT_EQ(tally.collected, 1);
    EXPECT_FALSE(object);
}

TEST_F(CollectLootTest, LootBehindAWallWaitsUntilItComesIntoSight) {
    SceneObject* wall = Make("Wall");
    wall->SetLayer(14);
    wall->transform().SetPosition({1.2f, 0, 0});
    wall->AddComponent<BoxCollider2D>()->SetSize({0.2f, 3.0f});
    Tally tally;
    Part* coin = Loot({2.5f, 0, 0}, tally);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(coin->transform().position().x, 2.5f);
    // The coin has been inside the circle all along and does not enter again, so it must have
    // stayed listed behind the wall, which spans x = 1.1 to 1.3.
    Object::Destroy(wall);
    StepSeconds(2.0f);
    EXPECT_EQ(tally.collected, 1);
}

TEST_F(CollectLootTest, AddedLootIsPulledFromAnywhereAndLootDestroyedMeanwhileIsForgotten) {
    Tally stoneTally, goneTally;
    Part* stone = Loot({12, 5, 0}, stoneTally);
    Part* gone = Loot({40, 0, 0}, goneTally);
    // The stone is 13 units away, far beyond the radius of 3, so it can be listed through this
    // call alone.
    magnet->AddLoot(stone->transform());
    magnet->AddLoot(gone->transform());
    // Destroyed after being listed, so the magnet meets an entry whose object is gone and must
    // drop it without calling its parts.
    Object::Destroy(&gone->sceneObject());
    StepSeconds(4.0f);
    EXPECT_EQ(stoneTally.collected, 1);
    EXPECT_EQ(goneTally.collected, 0);
}

}  // namespace
