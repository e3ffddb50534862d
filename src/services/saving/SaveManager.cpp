#include "services/saving/SaveManager.h"

#include "core/collections/EnumUtility.h"
#include "core/collections/Exceptions.h"
#include "core/objects/ContainerManager.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "services/saving/ISaveProperty.h"
#include "services/saving/ISaverInstantiatedListener.h"
#include "services/saving/Saver.h"
#include "services/session/SaveFileManager.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

SaveManager* SaveManager::Current() {
    return HasInstance() ? &Instance() : nullptr;
}

bool SaveManager::EnableLogs() {
    SaveManager* manager = Current();
    return manager && manager->EnableLogging;
}

Gravik::SaveData& SaveManager::GetSaveDataSnapshot() {
    SaveManager* manager = Current();
    if (!manager) {
        // A scene without saved objects has nothing to record; the caller stores an empty record.
        static Gravik::SaveData none;
        none.Clear();
        Log::Warning("SaveManager: no save manager in the scene; the snapshot is empty");
        return none;
    }
    manager->SaveData.Properties.clear();
    manager->Saving.Invoke();
    return manager->SaveData;
}

void SaveManager::Initialize() {
    SingletonBehaviour<SaveManager>::Initialize();
    restorePending_ = Current() == this;
}

// The restore waits for the enable pass: on a scene load every object's Awake has run by then, and
// components register their property savers in their Awake, so the restore finds them all.
void SaveManager::OnEnable() {
    if (!restorePending_) return;
    restorePending_ = false;
    CollectSavers();
    const int32_t checkpoint = SaveFileManager::ReadOnlyState().CurrentCheckpoint();
    if (checkpoint == 0) RevertToRestartSave();
    const std::string source =
        SaveFileManager::GetFileName(SaveFileManager::FileId()) + ": SaveManagerSaveData";
    SaveData = SaveFileManager::ReadOnlyState().GetAndDeserializeSaveData(source);
    if (checkpoint == 0) SaveData.Clear();
    BeforeLoad.Invoke();
    Restore();
}

void SaveManager::CollectSavers() {
    Savers.clear();
    for (SceneObject* root : SceneManager::GetActiveScene().GetRootObjects()) {
        for (Saver* saver : root->GetComponentsInChildren<Saver>(true)) {
            saver->TrySetup();
            // The first holder of an id keeps it; a later one stays unregistered.
            Savers.try_emplace(saver->SaveId(), saver);
        }
    }
}

// A level without a restart save keeps the stored progress: reading a missing file would give the
// record's starting values, which must not replace it. Nor may a restart save that cannot be read
// (the session logs it and moves it aside, and reads the starting values).
void SaveManager::RevertToRestartSave() {
    const std::string restartId = SaveFileManager::RetartSaveFileId();
    if (!SaveFileManager::FileExist(restartId)) return;
    const std::string currentId = SaveFileManager::FileId();
    SaveFileManager::SetFileId(restartId);
    SaveFileManager::Load();
    const bool readable = SaveFileManager::FileExist(restartId);
    const SaveFile restart = SaveFileManager::ReadOnlyState();
    SaveFileManager::SetFileId(currentId);
    if (readable) SaveFileManager::Save([restart](Ref<SaveFile>& file) { file.Value = restart; });
    SaveFileManager::Load();
}

void SaveManager::Restore() {
    IsLoadingSaveData = true;
    // Copies: restoring runs creation and destruction hooks, which may change the record.
    const auto instantiations = SaveData.Instantiations;
    for (const auto& record : instantiations) RestoreInstantiation(record);
    const auto destructions = SaveData.Destructions;
    for (const auto& record : destructions) {
        auto entry = Savers.find(record.SaveId);
        if (entry == Savers.end()) continue;
        if (Saver* saver = entry->second.get(); saver && !saver->IsDestroyed())
            Object::Destroy(&saver->sceneObject());
    }
    const auto properties = SaveData.Properties;
    for (const auto& record : properties) RestoreProperty(record);
    IsLoadingSaveData = false;
}

void SaveManager::RestoreInstantiation(const SaveInstantiationData& record) {
    const std::string containerName = EnumUtility::GetName(record.Container).value_or("?");
    SceneObject* original = record.Template();
    if (!original) {
        Log::Error(
            Format("Template cannot be null. Failed to instantiate template with guid '{0}' as child of "
                   "container '{1}'",
                   record.TemplateGuid, containerName),
            this);
        return;
    }
    Transform* container = nullptr;
    try {
        container = ContainerManager::Get(record.Container);
    } catch (const InvalidOperationException& error) {
        Log::Error(
            Format("SaveManager: no container '{0}' for the saved object '{1}' ({2}); it is not made again",
                   containerName, record.SaveId, error.what()),
            this);
        return;
    }
    SceneObject* copy = Instantiate(*original, container);
    if (!copy) return;
    for (Component* component : copy->Components()) {
        if (auto* listener = dynamic_cast<ISaverInstantiatedListener*>(component)) {
            listener->OnSaverInstantiated();
            break;
        }
    }
    Saver* saver = copy->GetComponent<Saver>();
    if (!saver) {
        Log::Error(
            Format("SaveManager: the template with guid '{0}' has no Saver on its root; the copy is not "
                   "saved",
                   record.TemplateGuid),
            copy);
        return;
    }
    saver->SetSaveId(record.SaveId);
}

void SaveManager::RestoreProperty(const SavePropertyData& record) {
    auto entry = Savers.find(record.SaveId);
    if (entry == Savers.end()) return;
    Saver* saver = entry->second.get();
    if (!saver || saver->IsDestroyed()) return;
    for (Component* component : saver->sceneObject().Components()) {
        auto* owner = dynamic_cast<ISaveProperty*>(component);
        PropertySaver<>* property = owner ? owner->GetPropertySaver(record.PropertyId) : nullptr;
        if (!property) continue;
        property->UpdateDefaultValue();
        const auto setter = property->WeakSetter();
        if (!setter) {
            Log::Error("Setter for property '" + property->PropertyId + "' of Saver '" + record.SaveId +
                           "' is null.",
                       saver);
            continue;
        }
        if (!setter(record.Value))
            Log::Error(
                Format("Value for property '{0}' of Saver '{1}' is a {2}, not a {3}; it is not applied",
                       record.PropertyId, record.SaveId, saved_value::KindName(record.Value),
                       property->PropertyType()),
                saver);
    }
}

// Conversations have no save data yet, so there is nothing to wait for and the stored dialogue
// text is kept as it is.
bool SaveManager::SaveCheckpoint(int32_t checkpoint) {
    std::string snapshot = checkpoint == 0 ? Gravik::SaveData{}.ToJson() : GetSaveDataSnapshot().ToJson();
    SaveFileManager::Stage([checkpoint, snapshot](Ref<SaveFile>& file) {
        if (checkpoint != 0) file.Value.CurrentCheckpoint(checkpoint);
        file.Value.SaveManagerSaveData = snapshot;
    });
    bool written = SaveFileManager::SaveStagedChanges();
    if (checkpoint == 0) {
        const std::string fileId = SaveFileManager::FileId();
        SaveFileManager::SetFileId(SaveFileManager::RetartSaveFileId());
        written = SaveFileManager::Save() && written;
        SaveFileManager::SetFileId(fileId);
        SaveFileManager::Load();
    }
    return written;
}

void SaveManager::TestUpdateSaveData() {
    SaveData = GetSaveDataSnapshot();
}

void SaveManager::TestSave() {
    SaveCheckpoint(SaveFileManager::ReadOnlyState().CurrentCheckpoint());
}

void SaveManager::TestClear() {
    SaveFileManager::Clear(std::nullopt);
}

}  // namespace Gravik

GRAVIK_REFLECT(SaveManager, "SaveManager") {
    type.Base<Behaviour>().Field("EnableLogging", &SaveManager::EnableLogging);
}
