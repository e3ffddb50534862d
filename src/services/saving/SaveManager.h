#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "core/objects/SingletonBehaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "services/saving/SaveData.h"

namespace Gravik {

class Saver;

// One per level scene: the level's record of changed scene objects, the registry of its saved
// objects, and the restore of the scene from the progress save when the level loads.
class SaveManager : public SingletonBehaviour<SaveManager> {
public:
    bool EnableLogging = false;
    Gravik::SaveData SaveData;
    bool HasStarted = false;
    bool IsLoadingSaveData = false;
    std::map<std::string, engine::Handle<Saver>> Savers;
    // Once, after the record has been read and before the restore.
    engine::Event<> BeforeLoad;
    // Raised by a snapshot: property-saving actions append their changed properties.
    engine::Event<> Saving;

    // The live instance, or nullptr; never makes one.
    static SaveManager* Current();
    static bool EnableLogs();

    // The record to store at a checkpoint: the property entries rebuilt, the instance's record
    // itself. Without a manager, an empty record (after an assertion).
    static Gravik::SaveData& GetSaveDataSnapshot();

    // The save a checkpoint makes: the staged progress committed with the checkpoint and written,
    // past checkpoint 0 with the snapshot above, at 0 with an empty record and then also as the
    // level's restart save. False (logged by the session) when a file could not be written. The
    // checkpoint trigger's PerformSave runs it.
    static bool SaveCheckpoint(int32_t checkpoint);

    // Subscriptions through the class reach the instance; without one they are ignored.
    template <typename T>
    static void AddSaving(T* target, void (T::*handler)()) {
        if (SaveManager* m = Current()) m->Saving.Add(target, handler);
    }
    template <typename T>
    static void RemoveSaving(T* target, void (T::*handler)()) {
        if (SaveManager* m = Current()) m->Saving.Remove(target, handler);
    }
    template <typename T>
    static void AddBeforeLoad(T* target, void (T::*handler)()) {
        if (SaveManager* m = Current()) m->BeforeLoad.Add(target, handler);
    }
    template <typename T>
    static void RemoveBeforeLoad(T* target, void (T::*handler)()) {
        if (SaveManager* m = Current()) m->BeforeLoad.Remove(target, handler);
    }

    // Developer commands: the record replaced by a snapshot; the checkpoint save at the save's
    // current checkpoint; the progress save cleared.
    void TestUpdateSaveData();
    void TestSave();
    void TestClear();

protected:
    void Initialize() override;
    void OnEnable() override;
    void Start() override { HasStarted = true; }

private:
    void CollectSavers();
    // At checkpoint 0 the level's restart save, when there is one, replaces the progress save.
    static void RevertToRestartSave();
    void Restore();
    void RestoreInstantiation(const SaveInstantiationData& record);
    void RestoreProperty(const SavePropertyData& record);

    bool restorePending_ = false;
};

}  // namespace Gravik
