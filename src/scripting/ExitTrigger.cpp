/*
 * Ends a level by announcing it, staging the next destination, saving, and loading after a delay.
 * The staging has to come before PerformSave, which commits what is staged.
 */
#include "scripting/ExitTrigger.h"

#include "engine/reflect/Reflect.h"
#include "scripting/CheckpointTrigger.h"
#include "services/screens/RoutineManager.h"
#include "services/screens/ScreenManager.h"
#include "services/session/SaveFileManager.h"

using namespace Gravik;

namespace Gravik {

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
    // The callback captures nothing, so it does not depend on an ExitTrigger still existing when
    // the delay ends.
    RoutineManager::DoIn([](const CallArgs&) { ScreenManager::LoadLevel(); }, delay);
}

}  // namespace Gravik

GRAVIK_REFLECT(ExitTrigger, "ExitTrigger") {
    type.Base<engine::Behaviour>();
}
