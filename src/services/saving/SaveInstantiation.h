#pragma once
#include <string>

#include "services/saving/SaveAction.h"
#include "services/saving/SaveRecords.h"

namespace Gravik {

// Records a saved object made during play, with its template's asset id and its container, so that
// the restore makes it again. Objects of the loaded scene and copies made by the restore record
// nothing.
class SaveInstantiation : public SaveAction {
public:
    using Data = SaveInstantiationData;

    // 32 lower-case hex digits naming the template in the resource database.
    std::string TemplateGuid;

    void TrySetup() override;
};

}  // namespace Gravik
