#include <gtest/gtest.h>

#include "BuildFixture.h"
#include "ai/GraphUpdateSceneEntity.h"
#include "towers/StructureColliders.h"

using namespace Gravik;

// The build fixture's tower given a solid circle with a tower collider, and a hero whose body sits
// on the hero-collider layer.
class StructureColliderTest : public BuildTest {
protected:
    void SetUp() override {
        BuildTest::SetUp();
        engine::SceneObject* solid = Make("Solid", &towerTemplate->transform());
        solid->AddComponent<engine::CircleCollider2D>()->SetRadius(0.45f);
        solid->AddComponent<TowerCollider>();
        engine::SceneObject* body = Inactive("Body", {0, 0}, "Untagged", &build->transform());
        body->SetLayer(26);
        body->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        body->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        body->SetActive(true);
        Equip(20, 0);
    }
    static bool Solid(int32_t tower) {
        engine::SceneObject* o = EntityManager::Get(tower);
        auto* circle =
            o ? o->GetComponentInChildren<TowerCollider>()->GetComponent<engine::CircleCollider2D>()
              : nullptr;
        return circle && circle->enabled();
    }
};

TEST_F(StructureColliderTest, ATowerTurnsSolidOnceTheHeroIsOffIt) {
    Place({4, 0});
    const int32_t away = BuildOne();
    Place({0, 0});
    const int32_t under = BuildOne();
    StepSeconds(0.2f);  // the build time; the timers count from the activation
    StepSeconds(1.4f);
    EXPECT_FALSE(Solid(away));
    StepSeconds(0.4f);  // the checks every 0.1 s take a frame of their own
    EXPECT_TRUE(Solid(away));
    // Still under the hero: passable until 0.5 s after he steps off.
    StepSeconds(1.0f);
    EXPECT_FALSE(Solid(under));
    Place({0, 3});
    StepSeconds(0.35f);
    EXPECT_FALSE(Solid(under));
    StepSeconds(0.4f);
    EXPECT_TRUE(Solid(under));

    // A dash goes through; afterwards the collider is back at the first check off the tower.
    movement->DashStarted.Invoke({0, 3}, {0, -1});
    EXPECT_FALSE(Solid(under));
    movement->DashEnded.Invoke({0, 0}, {0, -1});
    StepSeconds(0.15f);
    EXPECT_TRUE(Solid(under));
}

TEST_F(StructureColliderTest, SmokeComesOneStageAnUpdate) {
    auto* smoke = towerTemplate->AddComponent<StructureSmoke>();
    smoke->LightSmokeParticleTemplate = Make("Smoke");
    const int32_t id = BuildOne();
    StepSeconds(0.3f);
    Health* health = EntityManager::Get<Health>(id);
    auto* tower = EntityManager::Get(id)->GetComponent<StructureSmoke>();
    health->TakeDamage(8);  // 10 to 2: 20 %
    EXPECT_EQ(tower->Stages(), 1);
    health->HealTo(3);
    health->HealTo(2);
    EXPECT_EQ(tower->Stages(), 3);
}

TEST_F(StructureColliderTest, AGraphUpdateRecallsTheTowersInItsBoxFirst) {
    Place({2, 0});
    const int32_t inside1 = BuildOne();
    Place({3, 0});
    const int32_t inside2 = BuildOne();
    Place({8, 0});
    const int32_t outside = BuildOne();
    StepSeconds(0.3f);
    engine::SceneObject* gate = Inactive("Gate", {2.5f, 0});
    auto* update = gate->AddComponent<GraphUpdateSceneEntity>();
    update->Size = {3, 1, 1};
    gate->AddComponent<RecallTowerOnGraphUpdate>();
    gate->SetActive(true);
    Step();
    update->OnBeforeApplyTag.Invoke();
    Step();
    EXPECT_EQ(build->PlacedTowerIDs(), (std::vector<int32_t>{outside}));
    (void)inside1;
    (void)inside2;
}
