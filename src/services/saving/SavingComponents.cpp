/*
 * Fits an object with the components that save it, or strips them off again. Add reuses what is
 * there and ends with the saver's setup, while Remove destroys whichever of the four it finds.
 */
#include "services/saving/SavingComponents.h"

#include "engine/scene/SceneObject.h"
#include "services/saving/SaveDestruction.h"
#include "services/saving/SaveInstantiation.h"
#include "services/saving/SaveTransform.h"
#include "services/saving/Saver.h"

using namespace engine;

namespace Gravik {

Saver& SavingComponents::Add(SceneObject& o, bool recordMaking) {
    // With recordMaking false none is added, but one already present stays.
    if (recordMaking && !o.GetComponent<SaveInstantiation>()) o.AddComponent<SaveInstantiation>();
    if (!o.GetComponent<SaveDestruction>()) o.AddComponent<SaveDestruction>();
    auto* place = o.GetComponent<SaveTransform>();
    if (!place) place = o.AddComponent<SaveTransform>();
    place->SavePosition = true;
    auto* saver = o.GetComponent<Saver>();
    if (!saver) saver = o.AddComponent<Saver>();
    // The saver's setup walks the save actions present at that moment, so it comes after the
    // others are added. A saver that is already set up returns at once.
    saver->TrySetup();
    return *saver;
}

void SavingComponents::Remove(SceneObject& o) {
    if (auto* c = o.GetComponent<SaveInstantiation>()) Object::Destroy(c);
    if (auto* c = o.GetComponent<SaveDestruction>()) Object::Destroy(c);
    if (auto* c = o.GetComponent<SaveTransform>()) Object::Destroy(c);
    if (auto* c = o.GetComponent<Saver>()) Object::Destroy(c);
}

}  // namespace Gravik
