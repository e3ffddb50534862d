/*
 * Keeps the manager's Savers map, keyed by save id, in step with the life of a saved object.
 * TrySetup registers an object made during play and then sets up its save actions, SetSaveId moves
 * the entry to another id, and OnDestroy takes it out. An entry found under an id may belong to
 * another saver, so its pointer is compared before it is treated as this one's.
 */
#include "services/saving/Saver.h"

#include "core/scene/SceneObjectX.h"
#include "engine/base/Guid.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "services/saving/SaveAction.h"
#include "services/saving/SaveInstantiation.h"
#include "services/saving/SaveManager.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

Saver::Saver() : saveId(Guid::NewGuid().ToString()) {}

void Saver::TrySetup() {
    if (setup) return;
    SaveManager* manager = SaveManager::Current();
    // Leaving before the flag is set keeps the call repeatable: a later TrySetup can still do the
    // work once a manager exists.
    if (!manager) return;
    setup = true;
    const bool madeDuringPlay = manager->HasStarted;
    if (madeDuringPlay) {
        saveId = Guid::NewGuid().ToString();
        manager->Savers[saveId] = this;
    }
    for (SaveAction* action : GetComponents<SaveAction>()) {
        // The mark goes first, so that it is already in place when the action's own setup runs.
        if (madeDuringPlay) action->MarkMadeDuringPlay();
        action->TrySetup();
    }
}

void Saver::SetSaveId(std::string id) {
    SaveManager* manager = SaveManager::Current();
    // Only this saver's own entry goes: another object may hold the old id legitimately (a copy
    // made from the same template, or the next load of this level while this one is freed).
    if (manager)
        if (auto old = manager->Savers.find(saveId);
            old != manager->Savers.end() && old->second.get() == this)
            manager->Savers.erase(old);
    // The id changes even when there is no manager or the new id is refused below; SaveId() then
    // returns an id under which this saver has no entry.
    saveId = std::move(id);
    if (!manager) return;
    if (auto held = manager->Savers.find(saveId); held != manager->Savers.end()) {
        Saver* other = held->second.get();
        if (other && other != this && !other->IsDestroyed()) {
            Log::Error("[1/2] Save id '" + saveId + "' already exists for '" +
                           SceneObjectX::GetPath(sceneObject()) + "'",
                       &sceneObject());
            Log::Error(
                "[2/2] The other object is located at '" + SceneObjectX::GetPath(other->sceneObject()) + "'",
                other);
            return;
        }
        // The entry left here holds null, a destroyed saver or this one, so it can be replaced.
        manager->Savers.erase(held);
    }
    manager->Savers[saveId] = this;
}

void Saver::NewSaveId() {
    SetSaveId(Guid::NewGuid().ToString());
}

void Saver::OnPlaced(const std::string& placementId) {
    // The records are matched by the current saveId, so this has to run before SetSaveId replaces
    // it; afterwards the old record would no longer be found.
    if (auto* making = GetComponent<SaveInstantiation>()) {
        making->SetEnabled(false);
        // Placed after the manager started (a delayed placement), it has recorded its making already.
        if (SaveManager* manager = SaveManager::Current())
            std::erase_if(manager->SaveData.Instantiations,
                          [&](const auto& r) { return r.SaveId == saveId; });
    }
    SetSaveId(placementId);
}

void Saver::OnDestroy() {
    SaveManager* manager = SaveManager::Current();
    if (!manager) return;
    if (auto entry = manager->Savers.find(saveId);
        entry != manager->Savers.end() && entry->second.get() == this)
        manager->Savers.erase(entry);
}

}  // namespace Gravik

GRAVIK_REFLECT(Saver, "Saver") {
    type.Base<Behaviour>().Interface<IPlacementListener>().Field("saveId", &Saver::saveId);
}
