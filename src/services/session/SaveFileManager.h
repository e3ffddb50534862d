#pragma once
#include <string>

#include "services/session/BaseSession.h"
#include "services/session/SaveFile.h"

namespace Gravik {

// The progress save: the session over SaveFile, in "<edition>.savefile.<id>.dat", with a restart
// save per level beside the main one.
class SaveFileManager : public BaseSession<SaveFileManager, SaveFile> {
public:
    // The view's current place as text.
    static std::string DebugSaveFileId();
    // "<FileId>.<chapter>-<level>" of the view's current level: the level's restart save.
    static std::string RetartSaveFileId();
    // Whether the progress lies past the edition's start (the first level); the disk is not asked.
    static bool DoesSaveFileExist();

private:
    friend class BaseSession<SaveFileManager, SaveFile>;
    SaveFileManager() = default;
};

}  // namespace Gravik
