/*
 * Loads the configured folders of data assets when the manager awakes and groups them by type for
 * lookup through Find. The first manager to awake becomes the instance and the only one that
 * loads. Each folder is filed under the type of its first asset, and folders of the same type
 * share one list.
 */
#include "services/data/DataManager.h"

#include <algorithm>
#include <filesystem>

#include "core/values/PathUtility.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void DataManager::Awake() {
    if (instance && instance.get() != this) return;
    instance = this;
    for (const auto& entry : DataPaths) LoadFolder(entry);
}

void DataManager::OnDestroy() {
    // Only the registered manager clears the slot, so destroying a surplus one leaves the live one
    // in place.
    if (instance.get() == this) instance = {};
}

// Matches the exact type, not a base type. Null means no manager or no folder of that type; the
// result points into the manager's own data and must not outlive it.
const DataManager::Assets* DataManager::Find(const TypeInfo& type) {
    if (!instance) return nullptr;
    for (const auto& [key, assets] : instance->data)
        if (key == &type) return &assets;
    return nullptr;
}

void DataManager::LoadFolder(const std::string& entry) {
    const auto folder = Content::NormalizePath(PathUtility::GetResourcePathFromAssetPath(entry));
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be read is reported like a
    // missing folder.
    if (!folder || !std::filesystem::is_directory(Content::ResourcesFolder() / *folder, ec)) {
        Log::Error(Format("DATA: DataPaths entry '{0}' of '{1}' names no folder of data assets below {2}.",
                          entry, sceneObject().name(), Content::Describe(Content::ResourcesFolder())),
                   this);
        return;
    }
    std::vector<Object*> loaded = Resources::LoadAll(*folder, *TypeRegistry::Find<DataAsset>());
    // An empty folder adds no list, and front() below needs at least one asset.
    if (loaded.empty()) return;

    const TypeInfo* key = TypeRegistry::OfObject(*loaded.front());
    auto list =
        std::find_if(data.begin(), data.end(), [key](const auto& entry) { return entry.first == key; });
    if (list == data.end()) list = data.insert(data.end(), {key, {}});
    for (Object* asset : loaded) {
        const TypeInfo* type = TypeRegistry::OfObject(*asset);
        if (type != key)
            Log::Warning(
                Format("DATA: '{0}' is a {1} in a folder of {2}; it is not handed out as a {2}.",
                       Resources::PathOf(*asset), type ? type->Name() : "?", key ? key->Name() : "?"),
                this);
        // Assets of another type are appended too, after the warning, so a list can hold objects
        // that are not of its key type.
        list->second.emplace_back(asset);
    }
}

}  // namespace Gravik

GRAVIK_REFLECT(DataManager, "DataManager") {
    type.Base<Behaviour>().Field("DataPaths", &DataManager::DataPaths);
}
