#include <gtest/gtest.h>

#include "AIFixture.h"
#include "ai/Npc.h"
#include "combat/CharacterData.h"
#include "core/objects/CacheObject.h"
#include "shared/EntityManager.h"
#include "spawning/SpawnModifiers.h"

using namespace engine;
using namespace Gravik;

namespace {

constexpr const char* kTree = R"({"variables": [{"name": "Speed", "type": "Float"},
    {"name": "HalfSpeed", "type": "Float"}, {"name": "Aggro", "type": "Float"},
    {"name": "CheckDistanceDelay", "type": "Float"}, {"name": "Hero", "type": "GameObject"}],
    "root": {"type": "Wait", "duration": 100}})";

class SpawnModifiersTest : public AITest {
protected:
    AIVariables* Monster() {
        SceneObject* o = Character("Slime", Team::Monster, {0, 0}, kTree, [](AIVariables& v) {
            v.vars.Floats = {{"Speed", 4.0f}, {"HalfSpeed", 2.0f}, {"Aggro", 9.0f}};
        });
        Step();
        return o->GetComponent<AIVariables>();
    }
};

// Lent again and again, a pooled monster always gets the modified value from its own default and
// its own back when it leaves: nothing compounds.
TEST_F(SpawnModifiersTest, AggroAndSpeedAreSetFromTheMonstersOwnDefaultsAndComeBack) {
    AIVariables* vars = Monster();
    auto* aggro = Make("Aggro")->AddComponent<ModifySpawnAggro>();
    aggro->Aggro = 1.0f;
    auto* speed = Make("Speed")->AddComponent<ModifySpawnMovementSpeed>();
    speed->MovementSpeedFactor = 1.5f;
    for (int lend = 0; lend < 3; ++lend) {
        aggro->Modify(vars->sceneObject());
        speed->Modify(vars->sceneObject());
        EXPECT_FLOAT_EQ(vars->GetFloat("Aggro"), 1.0f);
        EXPECT_FLOAT_EQ(vars->GetFloat("Speed"), 6.0f);
        EXPECT_FLOAT_EQ(vars->GetFloat("HalfSpeed"), 3.0f);
        aggro->Unmodify(vars->sceneObject());
        speed->Unmodify(vars->sceneObject());
        EXPECT_FLOAT_EQ(vars->GetFloat("Aggro"), 9.0f);
        EXPECT_FLOAT_EQ(vars->GetFloat("Speed"), 4.0f);
    }
    // A monster without AI variables is left alone.
    SceneObject* crate = Make("Crate");
    aggro->Modify(*crate);
    speed->Unmodify(*crate);
}

// A ClassicTD garrison's slime takes its kind's ClassicTD health and speed and hunts the defended
// target; a kind without ClassicTD values would have its search interval left as it was.
TEST_F(SpawnModifiersTest, AClassicTDSpawnTakesItsKindsClassicTDValuesAndHuntsTheTarget) {
    AIVariables* vars = Monster();
    SceneObject& slime = vars->sceneObject();
    SceneObject* target = Make("ClassicTDTarget");
    target->AddComponent<CacheObject>()->Mode = CacheMode::Name;
    Step();
    const CombatCharacterData* data = CombatCharacterUtility::Instance().GetData(CombatCharacterType::Slime);
    ASSERT_NE(data, nullptr);
    ASSERT_GT(data->ClassicTDSpeed, 0.0f);

    Make("Health")->AddComponent<ModifySpawnSetClassicTDHealth>()->Modify(slime);
    Make("Speed")->AddComponent<ModifySpawnSetClassicTDSpeed>()->Modify(slime);
    Make("Target")->AddComponent<ModifySpawnSetClassicTDTarget>()->Modify(slime);
    const Health* health = EntityManager::Get<Health>(slime);
    EXPECT_EQ(health->MaxHealth, data->ClassicTDHealth);
    EXPECT_EQ(health->CurrentHealth(), data->ClassicTDHealth);
    EXPECT_FLOAT_EQ(vars->GetFloat("Speed"), data->ClassicTDSpeed);
    EXPECT_FLOAT_EQ(vars->GetFloat("CheckDistanceDelay"), data->ClassicTDRepathRate());
    EXPECT_EQ(vars->GetObject("Hero"), target);
}

// A wave sent after a villager hunts it until it dies, then the hero; a monster that died before
// is forgotten and left alone.
TEST_F(SpawnModifiersTest, MonstersSentAfterACharacterGoBackToTheHeroWhenItDies) {
    SceneObject* hero = Make("Hero");
    hero->AddComponent<CacheObject>()->Mode = CacheMode::Name;
    SceneObject* villager = Character("Villager", Team::Hero, {5, 0}, kTree);
    villager->AddComponent<Npc>();
    AIVariables* first = Monster();
    AIVariables* second = Monster();
    Step();
    auto* modifier = Make("Target")->AddComponent<ModifySpawnSetTarget>();
    modifier->Target = Handle<SceneObject>(villager);
    modifier->Modify(first->sceneObject());
    modifier->Modify(second->sceneObject());
    EXPECT_EQ(first->GetObject("Hero"), villager);
    EXPECT_EQ(second->GetObject("Hero"), villager);

    EntityManager::Get<Health>(second->sceneObject())->Kill();
    EntityManager::Get<Health>(*villager)->Kill();
    EXPECT_EQ(first->GetObject("Hero"), hero);
    EXPECT_EQ(second->GetObject("Hero"), villager) << "a dead monster is no longer the modifier's";

    // Back in the pool, a monster hunts the hero again; a disabled modifier changes nothing.
    modifier->Unmodify(second->sceneObject());
    EXPECT_EQ(second->GetObject("Hero"), hero);
    modifier->Target = Handle<SceneObject>(Make("Elsewhere"));
    modifier->SetEnabled(false);
    modifier->Modify(first->sceneObject());
    EXPECT_EQ(first->GetObject("Hero"), hero);
}

}  // namespace
