#include "engine/assets/SceneFiles.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/BuildSettings.h"
#include "engine/assets/Content.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneSerializer.h"

namespace engine {

bool SceneFiles::Exists(std::string_view sceneName) {
    return BuildSettings::IndexOf(sceneName) >= 0;
}

bool SceneFiles::Populate(Scene& scene, std::string_view sceneName) {
    auto file = BuildSettings::FileOf(sceneName);
    if (!file) {
        Log::Error(Format("Scene '{0}' is not in the build's scene list (BuildSettings.json).", sceneName));
        return false;
    }
    const std::filesystem::path path = Content::Root() / *file;
    if (!Content::ResolvesInside(path)) return false;
    auto json = AssetFiles::ReadJson(path);
    if (!json) return false;
    SceneSerializer::Decode(*json, scene, *file);  // logs what it could not read
    // A file with bad parts has loaded what it could; one without a list of objects is no scene.
    auto objects = json->find("objects");
    return json->is_object() && objects != json->end() && objects->is_array() &&
           SceneSerializer::CountObjects(*objects) <= SceneSerializer::kMaxObjects;
}

}  // namespace engine
