#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SpawningFixture.h"
#include "combat/Damage.h"
#include "engine/anim/Animator.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/path/Avoidance.h"
#include "engine/path/PathAgent.h"
#include "engine/scene/Time.h"
#include "spawning/BattleStats.h"
#include "spawning/SpawnModifiers.h"
#include "spawning/Spawner.h"
#include "towers/FireProjectile.h"
#include "towers/ScrapAnalyzer.h"

using namespace engine;
using namespace Gravik;
using ::testing::ElementsAre;

namespace {

class SpawnerLifecycleTest : public SpawningFixture {
protected:
    std::vector<std::string> events;

    void Listen(Spawner& spawner, const std::string& name) {
        spawner.Triggered.Add(
            [this, name](int32_t) { events.push_back(Format("{0} triggered {1}", name, Time::time())); });
        spawner.SpawnsIncoming.Add([this, name](int32_t, float inSeconds, Sprite*) {
            events.push_back(Format("{0} incoming {1:.2f} in {2:.2f}", name, Time::time(), inSeconds));
        });
        spawner.StartSpawning.Add(
            [this, name](int32_t) { events.push_back(Format("{0} start {1:.2f}", name, Time::time())); });
        spawner.MonsterSpawned.Add([this, name](int32_t, int32_t) {
            events.push_back(Format("{0} spawned {1:.2f}", name, Time::time()));
        });
        spawner.DoneSpawning.Add([this, name](int32_t) { events.push_back(name + " done"); });
        spawner.SpawnerKilled.Add([this, name](int32_t) { events.push_back(name + " killed"); });
        spawner.SpawnerReset.Add([this, name](int32_t) { events.push_back(name + " reset"); });
    }

    std::vector<SceneObject*> Lent(CombatCharacterType type = CombatCharacterType::Slime) {
        std::vector<SceneObject*> out;
        Transform& pool = SpawnPooler::Instance()->transform();
        for (int i = 0; i < pool.childCount(); ++i) {
            Transform* container = pool.GetChild(i);
            if (container->sceneObject().name() != SpawnPooler::ContainerName(type)) continue;
            for (int j = 0; j < container->childCount(); ++j)
                if (container->GetChild(j)->sceneObject().activeSelf())
                    out.push_back(&container->GetChild(j)->sceneObject());
        }
        return out;
    }
};

// Countdown StartDelay 2 + SpawnTime 3, then the first wave's own 1 s: the incoming notice at 5 s
// with 1 s to go, the first monster and StartSpawning at 6 s; a second trigger while counting down
// does nothing; a burst comes out one monster a frame.
TEST_F(SpawnerLifecycleTest, TriggerCountsDownThenReleasesOneMonsterAFrame) {
    SetFrameDelta(0.01f);
    MakePool({{CombatCharacterType::Slime, 4}});
    LocationSpawner* spawner = MakeSpawner({Wave(1, 3, 1)});
    spawner->StartDelay = FloatRange(2, 2);
    spawner->SpawnTime = FloatRange(3, 3);
    Listen(*spawner, "s");
    Step();
    spawner->TriggerSpawner();
    StepSeconds(1);
    spawner->TriggerSpawner();
    StepSeconds(5.2f);
    ASSERT_GE(events.size(), 6u);
    EXPECT_EQ(events[0], "s triggered 0.01");
    EXPECT_THAT(events[1], ::testing::StartsWith("s incoming 5.0"));
    EXPECT_THAT(events[1], ::testing::EndsWith("in 1.00"));
    EXPECT_THAT(events[2], ::testing::StartsWith("s start 6.0"));
    EXPECT_THAT(events[3], ::testing::StartsWith("s spawned 6.0"));
    // 0.03 s apart at 0.01 s a frame: never two in one frame.
    EXPECT_THAT(events[4], ::testing::StartsWith("s spawned 6.0"));
    EXPECT_NE(events[3], events[4]);
    EXPECT_EQ(events.back(), "s done");
    EXPECT_EQ(Lent().size(), 3u);
    EXPECT_TRUE(spawner->IsActive());
}

// Kills end the cycle; a kept-alive spawner resets (before its killed event) and can go again; its
// monsters go back to the pool 3 s after dying, revived, inactive and without its modifier.
TEST_F(SpawnerLifecycleTest, KilledSpawnsEndTheCycleAndGoBackToThePool) {
    MakePool({{CombatCharacterType::Slime, 2}});
    LocationSpawner* spawner = MakeSpawner({Wave(1, 2)});
    spawner->KeepAlive = true;
    auto* modifier = spawner->sceneObject().AddComponent<ModifySpawnHealth>();
    modifier->HealthMultiplier = 3;
    Listen(*spawner, "s");
    Step();
    spawner->TriggerSpawner();
    StepSeconds(0.2f);
    std::vector<SceneObject*> out = Lent();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->GetComponent<Health>()->MaxHealth, 15);
    events.clear();
    Kill(*out[0]);
    Kill(*out[1]);
    EXPECT_THAT(events, ElementsAre("s reset", "s killed"));
    EXPECT_EQ(spawner->State(), SpawnerState::Destroyed);
    StepSeconds(2.9f);
    EXPECT_TRUE(out[0]->activeSelf());
    StepSeconds(0.2f);
    for (SceneObject* m : out) {
        EXPECT_FALSE(m->activeSelf());
        EXPECT_EQ(m->GetComponent<Health>()->MaxHealth, 5);
        EXPECT_EQ(m->GetComponent<Health>()->CurrentHealth(), 5);
    }
    events.clear();
    spawner->TriggerSpawner();
    StepSeconds(0.2f);
    EXPECT_EQ(Lent().size(), 2u);
    EXPECT_THAT(events, ::testing::Contains("s done"));
}

// Stopping drops what is queued from the count, so the monsters already out still end the fight.
TEST_F(SpawnerLifecycleTest, AStoppedSpawnerEndsWhenWhatCameOutIsDead) {
    SetFrameDelta(0.01f);
    MakePool({{CombatCharacterType::Slime, 6}});
    LocationSpawner* spawner = MakeSpawner({Wave(3, 2, 0, 1)});
    Listen(*spawner, "s");
    Step();
    spawner->TriggerSpawner();
    StepSeconds(0.1f);
    std::vector<SceneObject*> out = Lent();
    ASSERT_EQ(out.size(), 2u);
    spawner->StopSpawning();
    Step(3);
    for (SceneObject* m : out) Kill(*m);
    EXPECT_EQ(events.back(), "s killed");
    EXPECT_EQ(Spawner::ActiveSpawnerCount(), 0);
}

// Combat starts with the first active spawner, starts again when two fall to one, ends at none.
TEST_F(SpawnerLifecycleTest, TheActiveListSaysWhenCombatStartsAndEnds) {
    MakePool({{CombatCharacterType::Slime, 4}});
    LocationSpawner* a = MakeSpawner({Wave(1, 1)}, "A");
    LocationSpawner* b = MakeSpawner({Wave(1, 1)}, "B");
    std::vector<std::string> music;
    auto started = Spawner::ActionStarted.Add([&] { music.push_back("started"); });
    auto ended = Spawner::ActionEnded.Add([&] { music.push_back("ended"); });
    Step();
    a->TriggerSpawner();
    b->TriggerSpawner();
    EXPECT_EQ(Spawner::ActiveSpawnerCount(), 2);
    EXPECT_EQ(Spawner::GetActiveSpawner(1), b);
    a->KillSpawnerAndSpawns();
    b->KillSpawnerAndSpawns();
    EXPECT_THAT(music, ElementsAre("started", "started", "ended"));
    Spawner::ActionStarted.Remove(started);
    Spawner::ActionEnded.Remove(ended);
}

// Pools: sized for the biggest area plus padding; a foreign monster and a type with no pool are
// named in the log; a global modifier reaches free and lent monsters and comes off exactly.
TEST_F(SpawnerLifecycleTest, ThePoolLendsTakesBackAndCarriesGlobalModifiers) {
    for (int need : {4, 7}) {
        SceneObject* area = Make("Area");
        area->AddComponent<BattleStats>()->IsArea = true;
        Make("Spawner", &area->transform())->AddComponent<LocationSpawner>()->SpawnWaves = {Wave(1, need)};
    }
    auto* pool = Make("SpawnPooler")->AddComponent<SpawnPooler>();
    pool->Padding = 2;
    Step();
    EXPECT_EQ(pool->PoolSizes.at(CombatCharacterType::Slime), 9);
    EXPECT_EQ(pool->PoolCount(CombatCharacterType::Slime), 9);

    auto& modifier = *Make("Difficulty")->AddComponent<ModifySpawnHealth>();
    modifier.HealthMultiplier = 1.5f;
    SceneObject* lent = SpawnPooler::Borrow(CombatCharacterType::Slime);
    ASSERT_NE(lent, nullptr);
    EXPECT_EQ(lent->name(), "Slime");
    for (int round = 0; round < 10; ++round) {
        SpawnPooler::AddSpawnModifier(&modifier);
        EXPECT_EQ(lent->GetComponent<Health>()->MaxHealth, 7);
        SpawnPooler::RemoveSpawnModifier(&modifier);
    }
    EXPECT_EQ(lent->GetComponent<Health>()->MaxHealth, 5) << "no wear from truncation";
    SpawnPooler::AddSpawnModifier(&modifier);
    SceneObject* other = SpawnPooler::Borrow(CombatCharacterType::Slime);
    EXPECT_EQ(other->GetComponent<Health>()->MaxHealth, 7) << "a free monster has it too";
    SpawnPooler::RemoveSpawnModifier(&modifier);

    LogCapture log;
    SceneObject* stranger = Make("Slime");
    SpawnPooler::Return(*stranger);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    SpawnPooler::Return(*lent);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_NE(SpawnPooler::Borrow(CombatCharacterType::GiantSlime), nullptr);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "SpawnPooler generated a new pool for GiantSlime, should not happen!"));
}

}  // namespace

namespace {

using SpawnerPartsTest = SpawningFixture;

// The scrap a spawner expects: in-order waves by type in turn, random waves at their types' mean,
// disabled waves too, a wave without types nothing.
TEST_F(SpawnerPartsTest, TheScrapEstimateCountsEveryWave) {
    auto table = std::make_shared<LootTable>();
    auto drop = std::make_shared<LootDrop>();
    drop->LootTemplate = ScrapAnalyzer::getScrapTemplate();
    drop->Amount = IntRange(2, 2);
    table->LootDrops = {drop};
    ASSERT_TRUE(drop->LootTemplate);
    auto wave = [](bool random, bool disabled, int burst, std::vector<CombatCharacterType> types) {
        auto w = std::make_shared<SpawnWaveData>();
        w->Randomize = random;
        w->Disabled = disabled;
        w->Burst = IntRange(burst, burst);
        w->Spawns = std::move(types);
        return w;
    };
    const std::vector<CombatCharacterType> both = {CombatCharacterType::Slime,
                                                   CombatCharacterType::GiantSlime};
    LocationSpawner* spawner = MakeSpawner({wave(false, false, 3, both),                         // 2 + 0 + 2
                                            wave(true, false, 3, both),                          // 3 x 1
                                            wave(false, true, 1, {CombatCharacterType::Slime}),  // 2
                                            wave(false, false, 2, {})});                         // none
    spawner->UseCustomDefaultSpawnLootTable = true;
    spawner->DefaultSpawnLootTables = {{CombatCharacterType::Slime, table}};
    EXPECT_FLOAT_EQ(spawner->CountScrap(), 9.0f);
}

// A spawn that plays its spawn animation waits with its path follower and tree off, its animator
// told; every spawn's avoidance is unlocked.
TEST_F(SpawnerPartsTest, SpawnsAreHeldForTheirSpawnAnimation) {
    AnimController* controller = AnimController::Create(nlohmann::json::parse(R"({
        "parameters": [{"name": "Spawning", "type": "bool"}],
        "layers": [{"states": [{"name": "Idle"}, {"name": "Spawn"}]}]})"),
                                                        "monster");
    SceneObject* slime = templates[0].get();
    slime->AddComponent<PathAgent>();
    slime->AddComponent<BehaviorTree>();
    slime->AddComponent<AvoidanceAgent>()->locked = true;
    slime->AddComponent<Animator>()->SetController(controller);
    MakePool({{CombatCharacterType::Slime, 2}});
    for (bool still : {true, false}) {
        LocationSpawner* spawner = MakeSpawner({Wave(1, 1)});
        spawner->DoNotPlaySpawnAnim = !still;
        Step();
        SceneObject* monster = nullptr;
        spawner->MonsterSpawned.Add([&monster](int32_t, int32_t id) { monster = EntityManager::Get(id); });
        spawner->TriggerSpawner();
        StepSeconds(0.1f);
        ASSERT_NE(monster, nullptr);
        EXPECT_EQ(monster->GetComponent<PathAgent>()->enabled(), !still);
        EXPECT_EQ(monster->GetComponent<BehaviorTree>()->enabled(), !still);
        EXPECT_FALSE(monster->GetComponent<AvoidanceAgent>()->locked);
        EXPECT_EQ(monster->GetComponent<Animator>()->GetBool("Spawning"), still);
    }
    Object::Destroy(controller);
}

// A damage multiplier reaches a monster's bite and its launcher, and comes off both exactly,
// however often it is applied.
TEST_F(SpawnerPartsTest, DamageModifiersComeOffExactly) {
    SceneObject* monster = Make("Spitter");
    auto* bite = monster->AddComponent<Damage>();
    bite->Amount = 5;
    auto* launcher = Make("Aim", &monster->transform())->AddComponent<FireProjectile>();
    launcher->Damage = 3;
    auto* modifier = Make("Modifier")->AddComponent<ModifySpawnDamage>();
    modifier->DamageMultiplier = 1.5f;
    for (int lend = 0; lend < 10; ++lend) {
        modifier->Modify(*monster);
        EXPECT_EQ(bite->Amount, 7);
        EXPECT_EQ(launcher->Damage, 4);
        modifier->Unmodify(*monster);
    }
    EXPECT_EQ(bite->Amount, 5);
    EXPECT_EQ(launcher->Damage, 3);
}

}  // namespace
