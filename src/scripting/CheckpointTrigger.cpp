#include "scripting/CheckpointTrigger.h"

#include "app/SaveFileManager.h"
#include "app/saving/SaveManager.h"
#include "combat/EntityManager.h"
#include "engine/reflect/Reflect.h"

engine::Event<> CheckpointTrigger::CheckpointReached;

// Conversations have no save data yet, so there is nothing to wait for and the stored dialogue
// text is kept as it is.
bool CheckpointTrigger::PerformSave(int32_t checkpoint, const std::function<void()>& onComplete) {
    std::string snapshot =
        checkpoint == 0 ? SaveData{}.ToJson() : SaveManager::GetSaveDataSnapshot().ToJson();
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
    if (onComplete) onComplete();
    return written;
}

bool CheckpointTrigger::PerformSave(const std::function<void()>& onComplete) {
    return PerformSave(SaveFileManager::ReadOnlyState().CurrentCheckpoint(), onComplete);
}

void CheckpointTrigger::Awake() {
    EntityManager::Register(Checkpoint, *engine::TypeRegistry::Find<CheckpointTrigger>(), this);
}

void CheckpointTrigger::OnDestroy() {
    if (EntityManager::Get<CheckpointTrigger>(Checkpoint) == this)
        EntityManager::Unregister(Checkpoint, *engine::TypeRegistry::Find<CheckpointTrigger>());
}

GRAVIK_REFLECT(CheckpointTrigger, "CheckpointTrigger") {
    type.Base<engine::Behaviour>().Field("Checkpoint", &CheckpointTrigger::Checkpoint);
}
