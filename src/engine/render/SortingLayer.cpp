#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/Content.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/reflect/JsonRead.h"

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

std::vector<std::string> ReadLayers() {
    const auto file = Content::Root() / "SortingLayers.json";
    if (!Files::Exists(file)) return kGameLayers;
    auto text = Files::ReadAllText(file);
    auto j = text ? engine::ParseJsonText(text.Value()) : nlohmann::json();
    std::vector<std::string> names;
    bool ok = j.is_object() && j.contains("layers") && j["layers"].is_array();
    for (size_t i = 0; ok && i < j["layers"].size(); ++i) {
        if (!j["layers"][i].is_string()) {
            Log::Error(Format("RENDER: {0}: layers[{1}] is not a text; using the built-in sorting layers",
                              Content::Describe(file), i));
            return kGameLayers;
        }
        names.push_back(j["layers"][i].get<std::string>());
    }
    if (!ok) {
        Log::Error(Format(
            "RENDER: {0}: expected an object with a list \"layers\"; using the built-in sorting layers",
            Content::Describe(file)));
        return kGameLayers;
    }
    return names;
}

}  // namespace

const std::vector<std::string>& SortingLayer::layers() {
    Table& t = GetTable();
    if (!t.names) SetLayers(ReadLayers());
    return *t.names;
}

void SortingLayer::SetLayers(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    GetTable().names = std::move(names);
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
    if (it != all.end()) return static_cast<int>(it - all.begin());
    Table& t = GetTable();
    if (t.reported.insert(std::string(name)).second)
        Log::Warning(Format("RENDER: unknown sorting layer '{0}'; drawn as \"Default\"", name));
    return GetLayerValueFromName("Default");
}

}  // namespace engine
