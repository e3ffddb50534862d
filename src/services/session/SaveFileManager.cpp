/*
 * Answers questions about saved progress from the session's read-only view, whose staged changes
 * therefore count too.
 */
#include "services/session/SaveFileManager.h"

#include "engine/base/Format.h"
#include "services/settings/GravikApplicationSettings.h"

namespace Gravik {

std::string SaveFileManager::DebugSaveFileId() {
    return ReadOnlyState().CurrentProgressString();
}

std::string SaveFileManager::RetartSaveFileId() {
    const SaveFile view = ReadOnlyState();
    return engine::Format("{0}.{1}-{2}", FileId(), view.CurrentChapter(), view.CurrentLevel());
}

bool SaveFileManager::DoesSaveFileExist() {
    const SaveFile view = ReadOnlyState();
    if (view.CurrentChapter() > 1) return true;
    // Gravik and its prologue count levels from 0, so chapter 1, level 1 is progress there but not
    // in ClassicTD.
    const int firstLevel = GravikApplicationSettings::Instance().IsGravikOrGravikPrologue() ? 0 : 1;
    return view.CurrentLevel() > firstLevel;
}

}  // namespace Gravik
