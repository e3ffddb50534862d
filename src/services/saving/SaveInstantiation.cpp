/*
 * Appends one creation entry to the manager's record when a template copy is set up during play,
 * and resolves an entry back to its template for the restore. Set-up passes through a chain of
 * checks, and the entry is written only after the last of them succeeds.
 */
#include "services/saving/SaveInstantiation.h"

#include "core/collections/EnumUtility.h"
#include "core/scene/SceneObjectX.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"
#include "services/saving/ResourceDatabase.h"
#include "services/saving/SaveManager.h"
#include "services/saving/Saver.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

SceneObject* SaveInstantiationData::Template() const {
    return ResourceDatabase::GetResourceByGuid<SceneObject>(TemplateGuid);
}

void SaveInstantiation::TrySetup() {
    if (!enabled() || isSetup) return;
    SaveAction::TrySetup();
    SaveManager* manager = SaveManager::Current();
    // The manager restores in its OnEnable and sets HasStarted in its Start, so objects set up
    // during loading or restoring stop here instead of being recorded a second time.
    if (TemplateGuid.empty() || !manager || !manager->HasStarted) return;
    if (SaveManager::EnableLogs())
        Log::Info("Saving instantiation: " + SceneObjectX::GetPath(sceneObject()), &sceneObject());
    const Transform* parent = transform().parent();
    ContainerType container{};
    if (!parent) {
        Log::Error(
            "Parent of SaveInstantiate game object must be a valid container. The object has no parent.",
            this);
        return;
    }
    // The restore looks the container up by enum value, so the parent's name must parse as one:
    // "Towers" gives ContainerType::Towers.
    if (!EnumUtility::TryParse(parent->name(), container)) {
        Log::Error("Parent of SaveInstantiate game object must be a valid container. \"" + parent->name() +
                       "\" is not a valid container.",
                   this);
        return;
    }
    Saver* owner = saver();
    if (!owner) return;
    manager->SaveData.Instantiations.push_back({owner->SaveId(), container, TemplateGuid});
}

}  // namespace Gravik

GRAVIK_REFLECT(SaveInstantiation, "SaveInstantiation") {
    type.Base<SaveAction>().Field("TemplateGuid", &SaveInstantiation::TemplateGuid);
}
