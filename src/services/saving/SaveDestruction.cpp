#include "services/saving/SaveDestruction.h"

#include <algorithm>

#include "core/scene/SceneObjectX.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Scene.h"
#include "services/saving/SaveManager.h"
#include "services/saving/Saver.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void SaveDestruction::TrySetup() {
    if (!enabled() || isSetup) return;
    SaveAction::TrySetup();
    saveDestruction = true;
}

void SaveDestruction::OnDestroy() {
    SaveManager* manager = SaveManager::Current();
    if (!saveDestruction || !manager || isApplicationQuitting) return;
    // A level unloading frees its objects after the next load's manager exists; they belong to
    // the old record, not to that one.
    if (manager->sceneObject().scene() != sceneObject().scene()) return;
    Saver* owner = saver();
    if (!owner) return;
    if (SaveManager::EnableLogs())
        Log::Info("Saving destruction: " + SceneObjectX::GetPath(sceneObject()), &sceneObject());
    const std::string& id = owner->SaveId();
    Gravik::SaveData& data = manager->SaveData;
    std::erase_if(data.Instantiations, [&](const auto& r) { return r.SaveId == id; });
    std::erase_if(data.Properties, [&](const auto& r) { return r.SaveId == id; });
    // Once per id: the restore destroys a recorded object again at every load, and each of those
    // destructions would otherwise add the id once more.
    if (std::none_of(data.Destructions.begin(), data.Destructions.end(),
                     [&](const auto& r) { return r.SaveId == id; }))
        data.Destructions.push_back({id});
}

}  // namespace Gravik

GRAVIK_REFLECT(SaveDestruction, "SaveDestruction") {
    type.Base<SaveAction>();
}
