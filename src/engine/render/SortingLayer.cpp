/*
 * Maps sorting layer names to their positions in one process-wide ordered list. The list is filled
 * on first use from the content file or the built-in names, and both ways pass through SetLayers,
 * which guarantees a "Default" entry. Lookups rely on that entry as their fallback, and Reset
 * returns the table to its unread state.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <optional>
#include <set>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/Content.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/reflect/RecordReader.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

struct Table {
    std::optional<std::vector<std::string>> names;
    std::set<std::string, std::less<>> reported;
};

Table& GetTable() {
    static Table table;
    return table;
}

const std::vector<std::string> kGameLayers = {"Background", "Default",           "OnGround",   "GroundProps",
                                              "Entities",   "BuildingRoofProps", "Foreground", "UI"};

struct SortingLayersFile {
    std::vector<std::string> layers;
};

std::vector<std::string> ReadLayers() {
    const auto file = Content::Root() / "SortingLayers.json";
    if (!Files::Exists(file)) return kGameLayers;
    SortingLayersFile read;
    FieldReport report(Content::Describe(file));
    report.SetConsequence("using the built-in sorting layers");
    if (!AssetFiles::ReadRecordFile(file, read, report)) return kGameLayers;
    return read.layers;
}

}  // namespace

// The reference points into the table itself, so it must not be kept across Reset; SetLayers
// changes what it shows.
const std::vector<std::string>& SortingLayer::layers() {
    Table& t = GetTable();
    if (!t.names) SetLayers(ReadLayers());
    return *t.names;
}

void SortingLayer::SetLayers(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    GetTable().names = std::move(names);
    // A name reported under the old list may be reported again under the new one.
    GetTable().reported.clear();
}

void SortingLayer::Reset() {
    GetTable().names.reset();
    GetTable().reported.clear();
}

bool SortingLayer::Exists(std::string_view name) {
    const auto& all = layers();
    return std::find(all.begin(), all.end(), name) != all.end();
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    const auto& all = layers();
    auto it = std::find(all.begin(), all.end(), name);
    // In the built-in list "Default" gives 1 and "UI" gives 7.
    if (it != all.end()) return static_cast<int>(it - all.begin());
    Table& t = GetTable();
    if (t.reported.insert(std::string(name)).second)
        Log::Warning(Format("RENDER: unknown sorting layer '{0}'; drawn as \"Default\"", name));
    // This recursion ends after one step because SetLayers never stores a list without "Default".
    return GetLayerValueFromName("Default");
}

}  // namespace engine

GRAVIK_REFLECT(engine::SortingLayersFile, "SortingLayers") {
    type.Field("layers", &engine::SortingLayersFile::layers).Required();
}
