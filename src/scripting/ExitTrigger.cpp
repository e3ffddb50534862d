#include "scripting/ExitTrigger.h"

#include "app/SaveFileManager.h"
#include "app/ScreenManager.h"
#include "core/calls/RoutineManager.h"
#include "engine/reflect/Reflect.h"
#include "scripting/CheckpointTrigger.h"

engine::Event<> ExitTrigger::LevelCompleted;

void ExitTrigger::ExitLevel(bool specificLevel, int chapter, int level, int checkpoint, float delay) {
    LevelCompleted.Invoke();
    SaveFileManager::Stage([=](Ref<SaveFile>& file) {
        if (specificLevel)
            file.Value.CurrentProgress = GameProgress(chapter, level, checkpoint);
        else
            file.Value.IncrementCurrentLevel();
    });
    CheckpointTrigger::PerformSave(0);
    RoutineManager::DoIn([](const CallArgs&) { ScreenManager::LoadLevel(); }, delay);
}

GRAVIK_REFLECT(ExitTrigger, "ExitTrigger") {
    type.Base<engine::Behaviour>();
}
