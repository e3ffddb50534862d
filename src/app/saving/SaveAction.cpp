/*
 * Finds the object's Saver on first use and searches again once the kept one is destroyed; a
 * failed search is not remembered, so the next call repeats it.
 */
#include "app/saving/SaveAction.h"

#include "app/saving/Saver.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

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

GRAVIK_REFLECT(SaveAction, "SaveAction") {
    type.Base<Behaviour>();
}
