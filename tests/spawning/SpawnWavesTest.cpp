#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpawningFixture.h"
#include "combat/DefaultLootTables.h"
#include "engine/base/Log.h"
#include "engine/reflect/Codec.h"
#include "engine/render/Sprite.h"
#include "spawning/Spawner.h"

using namespace engine;
using namespace Gravik;

namespace {

class SpawnWavesTest : public SpawningFixture {};

std::string Describe(const std::deque<SpawnData>& queue) {
    std::string out;
    for (const SpawnData& s : queue) {
        out += Format("{0}{1}{2}{3} ", s.Delay, s.FirstSpawnOfBurst ? "b" : "", s.FirstOfWave ? "f" : "",
                      s.LastOfWave ? "l" : "");
    }
    return out;
}

// Delays and burst and wave flags as the queue holds them: "delay" then b (first of its burst),
// f (first of its wave), l (last of its wave).
TEST_F(SpawnWavesTest, WavesBecomeOneQueueOfTimedSpawns) {
    struct Case {
        std::vector<SpawnWaveRef> waves;
        std::string queue;
    };
    auto disabled = Wave(2, 2, 5);
    disabled->Disabled = true;
    std::vector<Case> cases = {
        {{Wave(2, 3, 1, 4)}, "1bf 0.03 0.03 4b 0.03 0.03l "},
        {{Wave(1, 1, 2)}, "2bfl "},
        {{Wave(1, 0, 2)}, ""},
        {{Wave(1, 2, 1), disabled, Wave(2, 1, 3, 0.5f)}, "1bf 0.03l 3bf 0.5bl "},
    };
    for (const Case& c : cases) {
        Spawner* spawner = MakeSpawner(c.waves);
        Step();
        EXPECT_EQ(Describe(spawner->Queue()), c.queue);
        EXPECT_EQ(spawner->TotalSpawns(), static_cast<int32_t>(spawner->Queue().size()));
        for (const auto& wave : c.waves) {
            if (wave->Disabled) {
                EXPECT_EQ(spawner->SpawnsRemaining(*wave), 0);
            }
        }
    }

    // Random bursts: a rebuilt queue keeps each wave's number of bursts and start delay.
    auto varying = Wave(1, 1);
    varying->Amount = IntRange(1, 6);
    varying->StartDelay = FloatRange(0, 9);
    varying->Burst = IntRange(1, 1);
    Spawner* spawner = MakeSpawner({varying});
    Step();
    std::string first = Describe(spawner->Queue());
    spawner->InitializeSpawnQueue();
    EXPECT_EQ(Describe(spawner->Queue()), first);
}

// The first match wins: the wave's own table (also none), the spawner's per-type table, its "Any"
// table, the scene's defaults, none.
TEST_F(SpawnWavesTest, LootComesFromTheWaveThenTheSpawnerThenTheScene) {
    auto table = [] { return std::make_shared<LootTable>(); };
    LootTableRef waveTable = table(), typeTable = table(), anyTable = table(), sceneTable = table();
    auto* defaults = Make("DefaultLootTables")->AddComponent<DefaultLootTables>();
    defaults->MonsterLootTables[CombatCharacterType::GiantSlime] = sceneTable;
    Spawner* spawner = MakeSpawner({Wave(1, 1)});
    Step();
    SpawnWaveData wave = *Wave(1, 1);
    EXPECT_EQ(spawner->GetLootTableForSpawn(CombatCharacterType::GiantSlime, wave), sceneTable);
    EXPECT_EQ(spawner->GetLootTableForSpawn(CombatCharacterType::Slime, wave), nullptr);
    spawner->UseCustomDefaultSpawnLootTable = true;
    spawner->DefaultSpawnLootTables[CombatCharacterType::Any_DefaultLootTableUseOnly] = anyTable;
    spawner->DefaultSpawnLootTables[CombatCharacterType::Slime] = typeTable;
    EXPECT_EQ(spawner->GetLootTableForSpawn(CombatCharacterType::Slime, wave), typeTable);
    EXPECT_EQ(spawner->GetLootTableForSpawn(CombatCharacterType::GiantSlime, wave), anyTable);
    wave.CustomLootTable = true;
    EXPECT_EQ(spawner->GetLootTableForSpawn(CombatCharacterType::Slime, wave), nullptr);
    wave.LootTable = waveTable;
    EXPECT_EQ(spawner->GetLootTableForSpawn(CombatCharacterType::Slime, wave), waveTable);
}

TEST_F(SpawnWavesTest, AKindWithoutAnIconShowsTheGiantSpider) {
    Sprite* spider = Spawner::IconFor(CombatCharacterType::GiantSpider);
    ASSERT_NE(spider, nullptr);
    EXPECT_EQ(spider->name(), "GiantSpider");
    EXPECT_EQ(Spawner::IconFor(CombatCharacterType::LilSlime)->name(), "Slime");
    EXPECT_EQ(Spawner::IconFor(CombatCharacterType::Any_DefaultLootTableUseOnly), spider);
}

// Totals from the ranges, per type in order or by share, and the monsters a dying one leaves.
TEST_F(SpawnWavesTest, StatisticsCountTypesAndWhatTheyLeaveBehindOnDeath) {
    auto wave = Wave(1, 2);
    wave->Amount = IntRange(1, 3);
    wave->Spawns = {CombatCharacterType::Slime, CombatCharacterType::GiantSlime};
    wave->UpdateStats();
    EXPECT_EQ(wave->Stats.MinSpawns, 2);
    EXPECT_EQ(wave->Stats.AvgSpawns, 4);
    EXPECT_EQ(wave->Stats.MaxSpawns, 6);
    const SpawnCount* first = wave->Stats.FindCount(CombatCharacterType::Slime);
    const SpawnCount* second = wave->Stats.FindCount(CombatCharacterType::GiantSlime);
    ASSERT_TRUE(first && second);
    EXPECT_EQ((std::vector<int>{first->Min, first->Avg, first->Max, second->Min, second->Avg, second->Max}),
              (std::vector<int>{2, 3, 4, 0, 1, 2}));

    wave->Randomize = true;
    wave->Spawns = {CombatCharacterType::Slime, CombatCharacterType::GiantSlime, CombatCharacterType::Slime,
                    CombatCharacterType::Slime};
    wave->UpdateStats();
    first = wave->Stats.FindCount(CombatCharacterType::Slime);
    EXPECT_EQ((std::vector<int>{first->Min, first->Avg, first->Max}),
              (std::vector<int>{1, 3, 4}));  // 3/4 of 2..6

    // A giant slime leaves two slimes; counted 3..5 times they add 6..10.
    Data(CombatCharacterType::GiantSlime)->SpawnsMonsterOnDie = true;
    Data(CombatCharacterType::GiantSlime)->SpawnedMonsterType = CombatCharacterType::Slime;
    Data(CombatCharacterType::GiantSlime)->SpawnedMonsterCount = 2;
    auto giants = Wave(1, 3);
    giants->Amount = IntRange(1, 1);
    giants->Burst = IntRange(3, 5);
    giants->Spawns = {CombatCharacterType::GiantSlime};
    auto slimes = Wave(1, 1);
    Spawner* spawner = MakeSpawner({giants, slimes});
    Step();
    spawner->UpdateStats();
    const SpawnCount* slime = spawner->Stats.FindCount(CombatCharacterType::Slime);
    ASSERT_NE(slime, nullptr);
    EXPECT_EQ((std::vector<int>{slime->Min, slime->Max}), (std::vector<int>{6 + 1, 10 + 1}));
    EXPECT_EQ(spawner->Stats.MaxSpawns, 6);

    // A chain reaching the "Any" type is bad data: one error and the chain stops.
    Data(CombatCharacterType::GiantSlime)->SpawnedMonsterType =
        CombatCharacterType::Any_DefaultLootTableUseOnly;
    LogCapture log;
    giants->UpdateStats();
    EXPECT_EQ(log.Messages(LogType::Error),
              (std::vector<std::string>{"Invalid MonsterType: Any_DefaultLootTableUseOnly"}));
}

// An in-order wave with no types would divide by zero when counted: it is refused where it is read.
TEST_F(SpawnWavesTest, AnInOrderWaveWithoutTypesIsRefused) {
    EXPECT_THROW(DecodeAs<SpawnWaveData>(nlohmann::json::parse(R"({"Spawns": []})")), DecodeError);
    EXPECT_NO_THROW(DecodeAs<SpawnWaveData>(nlohmann::json::parse(R"({"Spawns": [], "Randomize": true})")));
    EXPECT_NO_THROW(DecodeAs<SpawnWaveData>(nlohmann::json::parse(R"({"Spawns": ["Slime"]})")));
}

}  // namespace
