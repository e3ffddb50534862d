#include "services/saving/SaveAction.h"

#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "services/saving/Saver.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

Saver* SaveAction::saver() {
    if (Saver* cached = saver_.get(); cached && !cached->IsDestroyed()) return cached;
    Saver* found = GetComponent<Saver>();
    if (!found) {
        Log::Error("No saver found", &sceneObject());
        return nullptr;
    }
    saver_ = found;
    return found;
}

// The template a restore makes the object from holds the authored values, not the ones the object
// was made with (a tower's place, a corpse's sprite), so all of those must be stored.
void SaveAction::CaptureDefault(PropertySaver<>& saver) const {
    if (madeDuringPlay)
        saver.MarkAlwaysChanged();
    else
        saver.UpdateDefaultValue();
}

}  // namespace Gravik

GRAVIK_REFLECT(SaveAction, "SaveAction") {
    type.Base<Behaviour>();
}
