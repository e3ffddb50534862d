#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/scene/Handle.h"

namespace Gravik {

// Authoring configuration: a folder whose assets the database lists.
struct ResourceFolder {
    std::string AssetFolder;
    std::string FileExtension;
};

// The assets that can be found by asset id (32 lower-case hex digits): saved objects' templates,
// tiles. The data asset at the resource path "ResourceDatabase".
class ResourceDatabase : public engine::DataAsset {
public:
    std::vector<ResourceFolder> ResourceFolders;
    std::map<std::string, engine::Handle<engine::Object>> resources;

    // The loaded asset, cached; loaded again once the cached one has been destroyed. When the
    // content has none, one error says so and an empty database answers every lookup with none.
    static ResourceDatabase& getInstance();

    template <typename T>
    static T* GetResourceByGuid(std::string_view guid) {
        return getInstance().getResourceByGuid<T>(guid);
    }
    // None when the id is not listed, its asset is gone, or it is not a T.
    template <typename T>
    T* getResourceByGuid(std::string_view guid) const {
        return dynamic_cast<T*>(Find(guid));
    }

private:
    engine::Object* Find(std::string_view guid) const;
};

}  // namespace Gravik
