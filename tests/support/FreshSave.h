#pragma once
#include "services/session/SaveFileManager.h"

namespace Gravik {

// The default save file read afresh with nothing staged: where a test's save session starts.
inline void StartSaveOver() {
    SaveFileManager::UseDefaultFile();
    SaveFileManager::ClearStagedChanges();
    SaveFileManager::Load();
}

}  // namespace Gravik
