// Writing and reading a save-sized registered record in both data formats, and reading it the way
// content files are read (the field walk).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Serializer.h"
#include "engine/reflect/FieldWalker.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

namespace {

// Times one filled record along three paths: to bytes, back from bytes, and from an already
// encoded JSON tree into fields. The two reflection blocks give the engine the names and members
// to work through, and Sample builds identical content for each benchmark so the figures can be
// compared. Building the input stays outside the timed loops, and the reading benchmarks report an
// error when the data does not read back.
struct ItemRecord {
    int32_t id = 0;
    int32_t count = 0;
    std::string name;
    float durability = 0.0f;
    bool equipped = false;
    bool operator==(const ItemRecord&) const = default;
};

// The defaulted comparison goes through every member, nested items and counters included, and the
// round trip check in BM_Deserialize rests on it. Floats compare exactly, so a format has to bring
// durability back to the same value.
struct SaveRecord {
    int32_t version = 0;
    int32_t level = 0;
    int32_t gold = 0;
    int64_t playSeconds = 0;
    std::string playerName;
    std::string slotName;
    std::optional<std::string> note;
    std::vector<ItemRecord> items;
    std::map<std::string, int32_t> counters;
    bool operator==(const SaveRecord&) const = default;
};

}  // namespace

GRAVIK_REFLECT(ItemRecord, "Bench.ItemRecord") {
    type.Field("id", &ItemRecord::id)
        .Field("count", &ItemRecord::count)
        .Field("name", &ItemRecord::name)
        .Field("durability", &ItemRecord::durability)
        .Field("equipped", &ItemRecord::equipped);
}

GRAVIK_REFLECT(SaveRecord, "Bench.SaveRecord") {
    type.Field("version", &SaveRecord::version)
        .Field("level", &SaveRecord::level)
        .Field("gold", &SaveRecord::gold)
        .Field("playSeconds", &SaveRecord::playSeconds)
        .Field("playerName", &SaveRecord::playerName)
        .Field("slotName", &SaveRecord::slotName)
        .Field("note", &SaveRecord::note)
        .Field("items", &SaveRecord::items)
        .Field("counters", &SaveRecord::counters);
}

namespace {

SaveRecord Sample() {
    SaveRecord r;
    r.version = 3;
    r.level = 17;
    r.gold = 48213;
    r.playSeconds = 93784;
    r.playerName = "Wanderer";
    r.slotName = "Slot 2";
    r.note = "before the third gate";
    // Values vary by index: item 99 gets id 1099, count 99 % 7 + 1 = 2, durability about 0.99 and
    // is not equipped, since 99 % 5 is 4.
    for (int i = 0; i < 100; ++i)
        r.items.push_back(
            {1000 + i, i % 7 + 1, "item_" + std::to_string(i), 0.01f * static_cast<float>(i), i % 5 == 0});
    // The values run from 0 to 247. The map orders its keys as text, so "kills.kind10" comes
    // before "kills.kind2".
    for (int i = 0; i < 20; ++i) r.counters["kills.kind" + std::to_string(i)] = i * 13;
    return r;
}

template <DataFormat Format>
void BM_Serialize(benchmark::State& state) {
    const SaveRecord record = Sample();
    size_t size = 0;
    for (auto _ : state) {
        auto bytes = Serializer::SerializeValue(record, Format);
        size = bytes.size();
        // Together with the clobber below, this keeps the compiler from dropping the writes to a
        // buffer nobody reads.
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK_TEMPLATE(BM_Serialize, DataFormat::JSON);
BENCHMARK_TEMPLATE(BM_Serialize, DataFormat::Binary);

template <DataFormat Format>
void BM_Deserialize(benchmark::State& state) {
    const SaveRecord record = Sample();
    const auto bytes = Serializer::SerializeValue(record, Format);
    // Checked once before timing, so a format that loses data reports an error instead of a speed.
    if (!(Serializer::DeserializeValue<SaveRecord>(bytes, Format) == record)) {
        state.SkipWithError("the record does not survive a round trip");
        return;
    }
    for (auto _ : state) {
        // The record is built and destroyed in each iteration, so the time includes allocating and
        // freeing its strings, items and map nodes.
        SaveRecord read = Serializer::DeserializeValue<SaveRecord>(bytes, Format);
        benchmark::DoNotOptimize(read.items.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK_TEMPLATE(BM_Deserialize, DataFormat::JSON);
BENCHMARK_TEMPLATE(BM_Deserialize, DataFormat::Binary);

// The record's tree decoded through the field walk with a report for its lines, as a scene file,
// a data asset or a platform format is: 100 nested records in a list.
void BM_ReadFields(benchmark::State& state) {
    const SaveRecord record = Sample();
    // Encoded once up front, so the loop measures the walk over a ready tree and no text parsing.
    const nlohmann::json tree = Encode(record);
    const TypeInfo* type = TypeRegistry::Find<SaveRecord>();
    for (auto _ : state) {
        // A fresh record each time, so nothing read by an earlier iteration carries over.
        SaveRecord read;
        FieldReport report("Bench/Save.json");
        if (ReadFields(*type, &read, tree, "", report) != 0) state.SkipWithError("a field did not read");
        benchmark::DoNotOptimize(read.items.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadFields);

}  // namespace

BENCHMARK_MAIN();
