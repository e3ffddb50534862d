#include "services/saving/SaveObjectActive.h"

#include "core/scene/SceneObjectX.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "services/saving/SaveManager.h"
#include "services/saving/Saver.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

// Bound here rather than when the scene is authored: the saver lives in this component.
SaveObjectActive::SaveObjectActive() {
    boolSaver.Getter = [this] { return sceneObject().activeSelf(); };
    boolSaver.Setter = [this](bool active) { sceneObject().SetActive(active); };
}

void SaveObjectActive::TrySetup() {
    if (!enabled() || isSetup) return;
    SaveAction::TrySetup();
    SaveManager::AddSaving(this, &SaveObjectActive::OnSaving);
    CaptureDefault(boolSaver);
}

void SaveObjectActive::OnSaving() {
    if (IsDestroyed() || !boolSaver.HasPropertyChanged()) return;
    Saver* owner = saver();
    SaveManager* manager = SaveManager::Current();
    if (!owner || !manager) return;
    if (SaveManager::EnableLogs())
        Log::Info("Saving game object active: " + SceneObjectX::GetPath(sceneObject()), &sceneObject());
    manager->SaveData.Properties.push_back(
        {owner->SaveId(), boolSaver.PropertyId, sceneObject().activeSelf()});
}

PropertySaver<>* SaveObjectActive::GetPropertySaver(std::string_view propertyId) {
    return enabled() && propertyId == boolSaver.PropertyId ? &boolSaver : nullptr;
}

void SaveObjectActive::OnDestroy() {
    SaveManager::RemoveSaving(this, &SaveObjectActive::OnSaving);
}

}  // namespace Gravik

GRAVIK_REFLECT(SaveObjectActive, "SaveObjectActive") {
    // The saver is stored by its id; its getter and setter are bound when the component is made.
    type.Base<SaveAction>().Interface<ISaveProperty>().Property(
        "boolSaver", [](const SaveObjectActive& s) { return s.boolSaver.PropertyId; },
        [](SaveObjectActive& s, std::string id) { s.boolSaver.PropertyId = std::move(id); }, Access::Public,
        true);
}
