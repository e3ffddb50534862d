/*
 * Saves up to three parts of a transform as separate properties, each with its own saver, default
 * and fixed id. Set-up makes the savers, subscribes to the manager's Saving event and takes the
 * defaults, in that order. A snapshot calls OnSaving, which appends the changed parts, and a
 * restore reaches the same savers by id and applies values through their setters.
 */
#include "services/saving/SaveTransform.h"

#include "core/scene/SceneObjectX.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"
#include "services/saving/SaveManager.h"
#include "services/saving/Saver.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void SaveTransform::TryInitialize() {
    // Safe to call again: a saver that exists is kept along with its default, and only a switch
    // turned on since then gets a new one.
    if (!enabled()) return;
    // The savers live in this component, so binding them to it is safe for their whole life.
    if (SavePosition && !positionSaver)
        positionSaver = std::make_unique<PropertySaver<Vector3>>(
            positionId, [this] { return transform().position(); },
            [this](Vector3 v) { transform().SetPosition(v); });
    if (SaveRotation && !rotationSaver)
        rotationSaver = std::make_unique<PropertySaver<Quaternion>>(
            rotationId, [this] { return transform().rotation(); },
            [this](Quaternion q) { transform().SetRotation(q); });
    if (SaveScale && !scaleSaver)
        scaleSaver = std::make_unique<PropertySaver<Vector3>>(
            scaleId, [this] { return transform().localScale(); },
            [this](Vector3 v) { transform().SetLocalScale(v); });
}

void SaveTransform::TrySetup() {
    if (!enabled() || isSetup) return;
    SaveAction::TrySetup();
    // Must come before the captures below, which skip a part whose saver has not been made.
    TryInitialize();
    SaveManager::AddSaving(this, &SaveTransform::OnSaving);
    if (SavePosition && positionSaver) CaptureDefault(*positionSaver);
    if (SaveRotation && rotationSaver) CaptureDefault(*rotationSaver);
    if (SaveScale && scaleSaver) CaptureDefault(*scaleSaver);
}

void SaveTransform::OnSaving() {
    if (IsDestroyed()) return;
    // The switch and the pointer can disagree. A switch turned on after set-up has no saver until
    // TryInitialize runs again, and one turned off leaves its saver behind but stops the saving.
    if (SavePosition && positionSaver) TrySaveProperty(*positionSaver, positionId);
    if (SaveRotation && rotationSaver) TrySaveProperty(*rotationSaver, rotationId);
    if (SaveScale && scaleSaver) TrySaveProperty(*scaleSaver, scaleId);
}

// Takes the untyped base so that vectors and quaternions share one path. A position moved from (0,
// 0, 0) to (1, 2, 3) is appended under "p" as a Vector3 entry of [1, 2, 3].
void SaveTransform::TrySaveProperty(const PropertySaver<>& saver, const char* propertyId) {
    if (!saver.HasPropertyChanged()) return;
    Saver* owner = this->saver();
    SaveManager* manager = SaveManager::Current();
    if (!owner || !manager) return;
    if (SaveManager::EnableLogs())
        Log::Info(
            Format("Saving {0} property: ", saver.PropertyType()) + SceneObjectX::GetPath(sceneObject()),
            &sceneObject());
    manager->SaveData.Properties.push_back({owner->SaveId(), propertyId, saver.WeakGetter()()});
}

PropertySaver<>* SaveTransform::GetPropertySaver(std::string_view propertyId) {
    if (!enabled()) return nullptr;
    // Compares text, not pointers, as the id comes from a loaded record. A part without a saver
    // gives null, and the restore then passes over its entry.
    if (propertyId == positionId) return positionSaver.get();
    if (propertyId == rotationId) return rotationSaver.get();
    if (propertyId == scaleId) return scaleSaver.get();
    return nullptr;
}

void SaveTransform::OnDestroy() {
    SaveManager::RemoveSaving(this, &SaveTransform::OnSaving);
}

}  // namespace Gravik

// Only the switches are registered as fields; the savers are built from them at set-up.
GRAVIK_REFLECT(SaveTransform, "SaveTransform") {
    type.Base<SaveAction>()
        .Interface<ISaveProperty>()
        .Field("SavePosition", &SaveTransform::SavePosition)
        .Field("SaveRotation", &SaveTransform::SaveRotation)
        .Field("SaveScale", &SaveTransform::SaveScale);
}
