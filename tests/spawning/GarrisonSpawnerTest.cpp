#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "SpawningFixture.h"
#include "engine/anim/AnimController.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "shared/Entity.h"
#include "spawning/GarrisonData.h"
#include "spawning/GarrisonSpawner.h"
#include "spawning/SpawnGarrisonSpawner.h"

using namespace engine;
using namespace Gravik;

namespace {

class GarrisonSpawnerTest : public SpawningFixture {
protected:
    // A den with 10 hit points at `at`, built inactive so its fields are set before creation.
    GarrisonSpawner* MakeDen(std::vector<SpawnWaveRef> waves, SpawnDirection sides, Vector3 at = {}) {
        SceneObject* object = Make("Den");
        object->transform().SetPosition(at);
        object->SetActive(false);
        object->AddComponent<Entity>();
        object->AddComponent<Health>()->MaxHealth = 10;
        auto* den = object->AddComponent<GarrisonSpawner>();
        den->SpawnWaves = std::move(waves);
        den->Direction = sides;
        return den;
    }

    std::vector<std::string> HookLog(GarrisonSpawner& den) {
        std::vector<std::string>* log = &hooks;
        den.SpawnerKilled.Add([log](int32_t) { log->push_back("killed"); });
        den.SpawnerReset.Add([log](int32_t) { log->push_back("reset"); });
        return hooks;
    }

    std::vector<SceneObject*> Spawned(Spawner& spawner) {
        std::vector<SceneObject*>* out = &spawned;
        spawner.MonsterSpawned.Add([out](int32_t, int32_t id) {
            if (SceneObject* m = EntityManager::Get(id)) out->push_back(m);
        });
        return {};
    }

    // A den of two slimes, its hooks and spawns followed, triggered and its slimes out.
    GarrisonSpawner* OutDen(bool keepAlive) {
        GarrisonSpawner* den = MakeDen({Wave(1, 2)}, SpawnDirection::All);
        den->KeepAlive = keepAlive;
        den->sceneObject().SetActive(true);
        Step();
        HookLog(*den);
        Spawned(*den);
        den->TriggerSpawner();
        StepSeconds(0.5f);
        return den;
    }

    std::vector<std::string> hooks;
    std::vector<SceneObject*> spawned;
};

// Monsters leave only by the set sides: 0.75 out along the side, spread up to 0.5 across it.
TEST_F(GarrisonSpawnerTest, MonstersLeaveBySetSidesOnly) {
    struct Case {
        SpawnDirection sides;
        bool alongX;
    };
    for (Case c : {Case{static_cast<SpawnDirection>(2 | 4), true}, Case{SpawnDirection::Down, false},
                   Case{SpawnDirection::Up, false}}) {
        MakePool({{CombatCharacterType::Slime, 8}});
        GarrisonSpawner* den = MakeDen({Wave(1, 8)}, c.sides, {10, 20, 0});
        den->sceneObject().SetActive(true);
        Step();
        spawned.clear();
        Spawned(*den);
        den->TriggerSpawner();
        StepSeconds(1.0f);
        ASSERT_EQ(spawned.size(), 8u);
        for (SceneObject* m : spawned) {
            Vector3 d = m->transform().position() - Vector3(10, 20, 0);
            float along = c.alongX ? d.x : d.y, across = c.alongX ? d.y : d.x;
            EXPECT_FLOAT_EQ(std::fabs(along), GarrisonSpawner::sideOffset);
            EXPECT_LE(std::fabs(across), GarrisonSpawner::sideSpread);
            if (c.sides == SpawnDirection::Down) {
                EXPECT_LT(d.y, 0);
            }
            if (c.sides == SpawnDirection::Up) {
                EXPECT_GT(d.y, 0);
            }
        }
        Object::Destroy(&den->sceneObject());
        Object::Destroy(&SpawnPooler::Instance()->sceneObject());
        Step();
    }
}

// A den without sides says so and uses all four.
TEST_F(GarrisonSpawnerTest, ADenWithoutSidesUsesAll) {
    LogCapture log;
    GarrisonSpawner* den = MakeDen({Wave(1, 1)}, SpawnDirection::None);
    den->sceneObject().SetActive(true);
    EXPECT_EQ(den->Direction, SpawnDirection::All);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "Garrison spawner does not have a spawn direction. Setting to all."));
}

// Without KeepAlive the last spawn's death raises SpawnerKilled, then kills the den; with it the
// den lives and resets after SpawnerKilled. A den killed by hand ends without SpawnerKilled.
TEST_F(GarrisonSpawnerTest, HowADenEnds) {
    MakePool({{CombatCharacterType::Slime, 6}});
    for (bool keepAlive : {false, true}) {
        hooks.clear();
        spawned.clear();
        GarrisonSpawner* den = OutDen(keepAlive);
        Health* health = den->GetComponent<Health>();
        Handle<GarrisonSpawner> held(den);
        ASSERT_EQ(spawned.size(), 2u);
        for (SceneObject* m : spawned) Kill(*m);
        Step();
        EXPECT_EQ(hooks, keepAlive ? (std::vector<std::string>{"killed", "reset"})
                                   : (std::vector<std::string>{"killed"}));
        EXPECT_EQ(health->IsAlive(), keepAlive);
        EXPECT_EQ(static_cast<bool>(held), keepAlive);
    }

    hooks.clear();
    spawned.clear();
    GarrisonSpawner* den = OutDen(false);
    Handle<GarrisonSpawner> held(den);
    EXPECT_EQ(Spawner::ActiveSpawnerCount(), 1);
    den->GetComponent<Health>()->Kill();
    Step();
    EXPECT_TRUE(hooks.empty());
    EXPECT_FALSE(held);
    EXPECT_EQ(Spawner::ActiveSpawnerCount(), 0);
}

// A buried den waits 2 units down under its mask; triggered, it says it began, says it is done
// after StartDelay, is back at its height after StartDelay + SpawnTime, and is revealed just before.
TEST_F(GarrisonSpawnerTest, ARisingDenKeepsItsTiming) {
    MakePool({{CombatCharacterType::Slime, 2}});
    GarrisonSpawner* den = MakeDen({Wave(1, 1)}, SpawnDirection::All, {0, 5, 0});
    den->StartDelay = FloatRange(1, 1);
    den->SpawnTime = FloatRange(2, 2);
    SceneObject* mask = Make("Mask");
    SceneObject* ui = Make("UI");
    auto* rise = den->sceneObject().AddComponent<SpawnGarrisonSpawner>();
    rise->Mask = mask;
    rise->UI = ui;
    Handle<SpawnGarrisonSpawner> held(rise);
    std::vector<std::string> said;
    auto began = GarrisonSpawner::BeganSpawningSelf.Add([&](int32_t) { said.push_back("began"); });
    auto done = GarrisonSpawner::DoneSpawningSelf.Add([&](int32_t) { said.push_back("done"); });
    den->sceneObject().SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(den->transform().position().y, 3.0f);
    EXPECT_FALSE(ui->activeSelf());
    den->TriggerSpawner();
    EXPECT_EQ(said, (std::vector<std::string>{"began"}));
    StepSeconds(1.1f);
    EXPECT_EQ(said, (std::vector<std::string>{"began", "done"}));
    EXPECT_TRUE(mask->activeSelf());
    StepSeconds(1.85f);
    EXPECT_FALSE(held);
    EXPECT_TRUE(ui->activeSelf());
    StepSeconds(0.2f);
    EXPECT_NEAR(den->transform().position().y, 5.0f, 1e-3);
    GarrisonSpawner::BeganSpawningSelf.Remove(began);
    GarrisonSpawner::DoneSpawningSelf.Remove(done);
}

// A den that starts dead, or has no spawn time, is not buried.
TEST_F(GarrisonSpawnerTest, ADeadOrInstantDenDoesNotRise) {
    for (bool startDead : {true, false}) {
        GarrisonSpawner* den = MakeDen({Wave(1, 1)}, SpawnDirection::All, {0, 5, 0});
        den->SpawnTime = FloatRange(startDead ? 2 : 0, startDead ? 2 : 0);
        den->GetComponent<Health>()->StartDead(startDead);
        SceneObject& object = den->sceneObject();
        Handle<SpawnGarrisonSpawner> rise(object.AddComponent<SpawnGarrisonSpawner>());
        object.SetActive(true);  // a den that starts dead may go at once
        Step();
        EXPECT_FALSE(rise);
        EXPECT_FLOAT_EQ(object.transform().position().y, 5.0f);
    }
}

// The shipped den controller on a den's picture plays what the den's kind's data names: the rise
// while it climbs out, idle once it stands, the spawn as each monster leaves it (and idle after),
// done when it dies.
TEST_F(GarrisonSpawnerTest, ADenPlaysItsKindsStatesThroughItsLife) {
    MakePool({{CombatCharacterType::Slime, 2}});
    GarrisonSpawner* den = MakeDen({Wave(1, 2)}, SpawnDirection::All);
    den->Type = GarrisonType::SpiderDen;
    den->StartDelay = FloatRange(0.5f, 0.5f);
    den->SpawnTime = FloatRange(1, 1);
    den->sceneObject().AddComponent<SpawnGarrisonSpawner>();
    SceneObject* picture = Make("Sprite");
    picture->transform().SetParent(&den->transform(), false);
    auto* animator = picture->AddComponent<Animator>();
    animator->controller = Resources::Load<AnimController>("Controllers/Objects/Den");
    const GarrisonData* data = GarrisonUtility::Instance().GetData(GarrisonType::SpiderDen);
    ASSERT_NE(data, nullptr);
    auto playing = [&] {
        const AnimStateInfo state = animator->GetCurrentStateInfo(0);
        for (const std::string* name :
             {&data->SpawnAnimation, &data->IdleAnimation, &data->SpawnMonsterAnimation, &data->DieAnimation})
            if (!name->empty() && state.IsName(*name)) return *name;
        return std::string("?");
    };
    Spawned(*den);
    den->sceneObject().SetActive(true);
    Step();
    EXPECT_EQ(playing(), data->IdleAnimation);
    den->TriggerSpawner();
    Step();
    EXPECT_EQ(playing(), data->SpawnAnimation);
    StepSeconds(1.45f);  // revealed 0.1 s before the rise ends, the first monster at its end
    EXPECT_EQ(playing(), data->IdleAnimation);
    StepSeconds(0.1f);
    EXPECT_EQ(playing(), data->SpawnMonsterAnimation);
    StepSeconds(0.6f);
    EXPECT_EQ(playing(), data->IdleAnimation);
    ASSERT_EQ(spawned.size(), 2u);
    for (SceneObject* m : spawned) Kill(*m);
    Step();
    EXPECT_EQ(playing(), data->DieAnimation);
    EXPECT_EQ(std::set<std::string>({data->SpawnAnimation, data->IdleAnimation, data->SpawnMonsterAnimation,
                                     data->DieAnimation})
                  .size(),
              4u);
}

}  // namespace
