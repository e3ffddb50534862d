#pragma once
#include <string>

#include "core/scene/IPlacementListener.h"
#include "engine/scene/Behaviour.h"

namespace Gravik {

// Gives a saved object its identity: a save id, a GUID made when the component is made and kept
// in the scene data. Save actions of the same object record and restore under it.
class Saver : public engine::Behaviour, public IPlacementListener {
public:
    Saver();

    const std::string& SaveId() const { return saveId; }
    // Re-registers the object under the new id; an id a live saver holds already is refused with
    // two errors, and this saver then stays unregistered.
    void SetSaveId(std::string id);

    // Once, while a save manager exists: a saver set up after the manager started belongs to an
    // object made during play and takes a fresh id. Then sets up the object's save actions.
    void TrySetup();
    bool IsSetup() const { return setup; }
    // Authoring command: a new identity for this object.
    void NewSaveId();
    // A copy its level places is made again by the level on every load: it takes the placement's
    // id, so that what is recorded of it finds it again, and its making is not recorded.
    void OnPlaced(const std::string& placementId) override;

    std::string saveId;

    void Awake() override { TrySetup(); }
    void OnDestroy() override;

private:
    bool setup = false;
};

}  // namespace Gravik
