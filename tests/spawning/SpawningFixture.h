/*
 * Shared ground for the spawning tests: SetUp makes the templates, MakePool fixes how many copies
 * can be lent, and Wave and MakeSpawner build what releases them. A test that changes a template
 * has to do so before making the pool.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "combat/CharacterData.h"
#include "combat/Health.h"
#include "engine/scene/SceneObject.h"
#include "spawning/SpawnPooler.h"
#include "spawning/SpawnWaveData.h"
#include "spawning/SpawnerKinds.h"

// Slimes and giant slimes made from small templates (an entity with 5 hit points), a pool, and
// spawners with waves built in code.
class SpawningFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (auto type : {Gravik::CombatCharacterType::Slime, Gravik::CombatCharacterType::GiantSlime}) {
            std::string name = type == Gravik::CombatCharacterType::Slime ? "Slime" : "GiantSlime";
            engine::SceneObject* made = MakeTemplate(
                R"({"objects": [{"name": ")" + name +
                    R"(Template", "components": [{"type": "Entity"}, {"type": "Health", "fields": {"MaxHealth": 5}}]}]})",
                name + "Template");
            ASSERT_NE(made, nullptr);
            ASSERT_NE(Data(type), nullptr);
            // The character data is reached through a shared instance, so every test's set-up
            // points it at that test's own template.
            Data(type)->Template = made;
            templates[type == Gravik::CombatCharacterType::Slime ? 0 : 1] = made;
        }
    }

    static Gravik::CombatCharacterData* Data(Gravik::CombatCharacterType type) {
        return Gravik::CombatCharacterUtility::Instance().GetData(type);
    }

    Gravik::SpawnPooler* MakePool(std::vector<std::pair<Gravik::CombatCharacterType, int>> sizes) {
        auto* pool = Make("SpawnPooler")->AddComponent<Gravik::SpawnPooler>();
        // Keeps the sizes given here. Without it the pool works them out from the spawners, as in
        // the lifecycle test where a need of 7 plus padding 2 gives 9.
        pool->KeepPoolSizes = true;
        for (auto [type, size] : sizes) pool->PoolSizes[type] = size;
        return pool;
    }

    // A wave of `amount` bursts of `burst` slimes.
    Gravik::SpawnWaveRef Wave(int amount, int burst, float startDelay = 0, float delay = 0) {
        // Equal ends turn each range into a fixed value. Wave(3, 2, 0, 1) is three bursts of two,
        // six slimes in all, with a delay of 1.
        auto wave = std::make_shared<Gravik::SpawnWaveData>();
        wave->Amount = Gravik::IntRange(amount, amount);
        wave->Burst = Gravik::IntRange(burst, burst);
        wave->StartDelay = Gravik::FloatRange(startDelay, startDelay);
        wave->Delay = Gravik::FloatRange(delay, delay);
        wave->Spawns = {Gravik::CombatCharacterType::Slime};
        wave->SpawnTemplates = {templates[0]};
        return wave;
    }

    // Added inactive, so the waves are set before its start-up.
    Gravik::LocationSpawner* MakeSpawner(std::vector<Gravik::SpawnWaveRef> waves,
                                         std::string name = "Spawner") {
        engine::SceneObject* object = Make(std::move(name));
        object->SetActive(false);
        auto* spawner = object->AddComponent<Gravik::LocationSpawner>();
        spawner->SpawnWaves = std::move(waves);
        // Tests may still set fields such as StartDelay on the returned spawner, provided they do
        // so before the next Step.
        object->SetActive(true);
        return spawner;
    }

    // Health goes to zero before Died is raised, so listeners find the monster already at zero.
    // The monster must have a Health component.
    static void Kill(engine::SceneObject& monster) {
        auto* health = monster.GetComponent<Gravik::Health>();
        health->CurrentHealth(0);
        health->Died.Invoke(monster.InstanceId());
    }

    // Index 0 is the slime and 1 the giant slime.
    engine::Handle<engine::SceneObject> templates[2];
};
