/*
 * Estimates how many monsters a wave will produce and hands out its templates one at a time. A
 * wave's UpdateStats makes a fresh record and, unless the wave is disabled, has it count the
 * spawns per type and then what those monsters leave behind when they die; CombineStats adds such
 * records into larger ones. Template picking is separate from the counting: it moves through the
 * list by index, which Reset sets back to the start.
 */
#include "spawning/SpawnWaveData.h"

#include <algorithm>

#include "combat/CharacterData.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace Gravik {

void SpawnCount::CombineCount(const SpawnCount& other) {
    Min += other.Min;
    Avg += other.Avg;
    Max += other.Max;
}

SpawnCount& SpawnWaveStats::CountOf(CombatCharacterType type) {
    // A linear search keeps the types in order of first appearance. The returned reference holds
    // only until another type is added, because the vector may then move its elements.
    for (auto& [t, count] : SpawnCounts)
        if (t == type) return count;
    SpawnCounts.emplace_back(type, SpawnCount{});
    return SpawnCounts.back().second;
}

const SpawnCount* SpawnWaveStats::FindCount(CombatCharacterType type) const {
    for (const auto& [t, count] : SpawnCounts)
        if (t == type) return &count;
    return nullptr;
}

void SpawnWaveStats::CombineStats(const SpawnWaveStats& other) {
    MinSpawns += other.MinSpawns;
    AvgSpawns += other.AvgSpawns;
    MaxSpawns += other.MaxSpawns;
    for (const auto& [type, count] : other.SpawnCounts) CountOf(type).CombineCount(count);
}

void SpawnWaveStats::Update() {
    // Records made by combining others have no wave, so their sums are left as they are.
    if (!wave_) return;
    const SpawnWaveData& wave = *wave_;
    MinSpawns = wave.Amount.Min * wave.Burst.Min;
    MaxSpawns = wave.Amount.Max * wave.Burst.Max;
    AvgSpawns = static_cast<int32_t>((MinSpawns + MaxSpawns) * 0.5f);
    SpawnCounts.clear();
    const size_t n = wave.Spawns.size();
    // A wave without types has nothing to count (spawner checks refuse it for in-order waves).
    if (n == 0) return;
    if (wave.Randomize) {
        for (CombatCharacterType type : wave.Spawns) {
            // The share already covers every occurrence of the type, so repeats in the list are
            // skipped.
            if (FindCount(type)) continue;
            float share = static_cast<float>(std::count(wave.Spawns.begin(), wave.Spawns.end(), type)) / n;
            SpawnCount& count = CountOf(type);
            // With types A and B, 6 to 12 spawns and a share of 0.5, each type gets Min 3, Avg 4
            // (4.5 cut down) and Max 6.
            count.Min = static_cast<int32_t>(share * MinSpawns);
            count.Avg = static_cast<int32_t>((share * MinSpawns + share * MaxSpawns) * 0.5f);
            count.Max = static_cast<int32_t>(share * MaxSpawns);
        }
    } else {
        // A whole burst counts toward one type, picked by j % n. With A and B, Amount 3 to 5 and
        // Burst 2, A gets 4 to 6 and B gets 2 to 4.
        for (int32_t j = 0; j < wave.Amount.Min; ++j) CountOf(wave.Spawns[j % n]).Min += wave.Burst.Min;
        for (int32_t j = 0; j < wave.Amount.Max; ++j) CountOf(wave.Spawns[j % n]).Max += wave.Burst.Max;
        for (auto& [type, count] : SpawnCounts) count.Avg = (count.Min + count.Max) / 2;
    }
    AddSpawnsOnDeath();
}

// Follows each type's chain of monsters left behind on death, multiplying as it goes.
void SpawnWaveStats::AddSpawnsOnDeath() {
    // Works from a copy because CountOf may grow SpawnCounts during the walk, and so that types
    // added here do not start chains of their own.
    const std::vector<std::pair<CombatCharacterType, SpawnCount>> counted = SpawnCounts;
    for (const auto& [first, firstCount] : counted) {
        SpawnCount running = firstCount;
        CombatCharacterType type = first;
        // A chain that loops back on itself is bad content; the type count bounds the walk.
        for (size_t step = 0; step <= EnumEntries<CombatCharacterType>().size(); ++step) {
            const CombatCharacterData* data = CombatCharacterUtility::Instance().GetData(type);
            if (!data || !data->SpawnsMonsterOnDie) break;
            type = data->SpawnedMonsterType;
            if (type == CombatCharacterType::Any_DefaultLootTableUseOnly) {
                Log::Error("Invalid MonsterType: Any_DefaultLootTableUseOnly");
                break;
            }
            // If 4 of A each leave 2 of B, and each B leaves 3 of C, B gains 8 and C gains 24. The
            // wave's totals stay unchanged.
            running.Min *= data->SpawnedMonsterCount;
            running.Max *= data->SpawnedMonsterCount;
            running.Avg *= data->SpawnedMonsterCount;
            CountOf(type).CombineCount(running);
        }
    }
}

SceneObject* SpawnWaveData::NextSpawnTemplate() {
    if (SpawnTemplates.empty()) {
        Log::Error("Spawn Wave Data must have at least 1 Spawn.");
        CurrentSpawnTemplate = {};
        return nullptr;
    }
    const int32_t count = static_cast<int32_t>(SpawnTemplates.size());
    if (Randomize) {
        CurrentSpawnTemplate = SpawnTemplates[static_cast<size_t>(Random::Range(0, count))];
    } else {
        // Brings any index into range, negative ones too: -1 with 3 templates gives 2. The stored
        // at + 1 may equal count and wraps on the next call.
        int32_t at = ((index % count) + count) % count;
        CurrentSpawnTemplate = SpawnTemplates[static_cast<size_t>(at)];
        index = at + 1;
    }
    return CurrentSpawnTemplate.get();
}

void SpawnWaveData::Reset() {
    CurrentSpawnTemplate = {};
    index = 0;
}

void SpawnWaveData::UpdateStats() {
    // The record keeps a plain pointer to this wave, so it must not outlive it. A disabled wave
    // keeps the zeros of the new record.
    Stats = SpawnWaveStats(this);
    if (!Disabled) Stats.Update();
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(SpawnWaveData, "SpawnWaveData") {
    type.Field("Disabled", &SpawnWaveData::Disabled)
        .Field("Amount", &SpawnWaveData::Amount)
        .Field("Burst", &SpawnWaveData::Burst)
        .Field("StartDelay", &SpawnWaveData::StartDelay)
        .Field("Delay", &SpawnWaveData::Delay)
        .Field("Randomize", &SpawnWaveData::Randomize)
        .Field("Spawns", &SpawnWaveData::Spawns)
        .Field("CustomLootTable", &SpawnWaveData::CustomLootTable)
        .Field("LootTable", &SpawnWaveData::LootTable)
        .Field("SpawnTemplates", &SpawnWaveData::SpawnTemplates)
        .Field("OnStartSpawning", &SpawnWaveData::OnStartSpawning)
        .Field("OnDoneSpawning", &SpawnWaveData::OnDoneSpawning)
        .Field("OnSpawnWaveKilled", &SpawnWaveData::OnSpawnWaveKilled)
        .Field("index", &SpawnWaveData::index)
        // An in-order wave counts its types by bursts over the list, which an empty list cannot do.
        .Check([](const SpawnWaveData& wave) {
            // Randomized waves may have no types, since Update returns before dividing by the
            // list's size, and disabled waves are not counted at all.
            if (!wave.Randomize && !wave.Disabled && wave.Spawns.empty())
                throw DecodeError("an in-order wave needs at least one monster type", "Spawns");
        });
}
