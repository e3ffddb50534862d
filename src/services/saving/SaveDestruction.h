#pragma once
#include "services/saving/SaveAction.h"
#include "services/saving/SaveRecords.h"

namespace Gravik {

// Records that a saved object was destroyed, so that the restore destroys it again.
class SaveDestruction : public SaveAction {
public:
    using Data = SaveDestructionData;

    // Armed by the set-up; only an armed action records.
    bool saveDestruction = false;

    void TrySetup() override;
    void OnDestroy() override;
};

}  // namespace Gravik
