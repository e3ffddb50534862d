#include "services/saving/ResourceDatabase.h"

#include "core/objects/Liveness.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

namespace {
Handle<ResourceDatabase> instance;
}  // namespace

ResourceDatabase& ResourceDatabase::getInstance() {
    // Limits the error to one for each stretch without a database: a failed load sets it, and a
    // later successful load clears it so that a new loss is logged again.
    static bool reported = false;
    if (Liveness::IsLive(instance)) return *instance.get();
    if (ResourceDatabase* loaded = Resources::TryLoad<ResourceDatabase>("ResourceDatabase")) {
        instance = loaded;
        reported = false;
        return *loaded;
    }
    // Not cached, so that content which gains the asset is read the next time.
    static ResourceDatabase* const empty = new ResourceDatabase();
    if (!reported)
        Log::Error(
            "Resources/ResourceDatabase: no resource database in the content; no asset can be found by id");
    reported = true;
    // The empty database is never deleted, so this reference stays valid until the program ends.
    return *empty;
}

Object* ResourceDatabase::Find(std::string_view guid) const {
    // The match is exact, so an id in upper-case digits does not find a lower-case key.
    auto entry = resources.find(std::string(guid));
    if (entry == resources.end()) return nullptr;
    Object* asset = entry->second.get();
    return Liveness::IsLive(asset) ? asset : nullptr;
}

}  // namespace Gravik

GRAVIK_REFLECT(ResourceFolder, "ResourceFolder") {
    type.Field("AssetFolder", &ResourceFolder::AssetFolder)
        .Field("FileExtension", &ResourceFolder::FileExtension);
}

GRAVIK_REFLECT(ResourceDatabase, "ResourceDatabase") {
    type.Base<DataAsset>()
        .Field("ResourceFolders", &ResourceDatabase::ResourceFolders)
        .Field("resources", &ResourceDatabase::resources);
}
