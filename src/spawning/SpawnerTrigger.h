#pragma once
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "scripting/HeroTrigger.h"
#include "scripting/IMachineAction.h"

namespace Gravik {

class Spawner;

// An area that starts a group of spawners when the hero walks in, once: its spawners one a frame,
// then its chained triggers one a frame, then OnActivated and the activation sound.
class SpawnerTrigger : public HeroTrigger {
public:
    std::vector<engine::Handle<Spawner>> Spawners;
    // Every active spawner on these and below joins Spawners when the trigger is made.
    std::vector<engine::Handle<engine::SceneObject>> SpawnerContainers;
    std::vector<engine::Handle<SpawnerTrigger>> SpawnerTriggers;
    MachineActionSlot OnActivated;

    // While true the trigger's collider is off, so it fires no more.
    bool Activated();
    void Activated(bool value);
    // Nothing once Activated.
    void TriggerSpawners();
    // Triggers the spawners, then the triggers' spawners, waiting for the end of the frame after
    // each one (run as a child routine of the caller's).
    static engine::Routine TriggerInTurn(std::vector<engine::Handle<Spawner>> spawners,
                                         std::vector<engine::Handle<SpawnerTrigger>> triggers);

protected:
    void Initialize() override;
    void OnHeroEnter(engine::Collider2D& other) override;

private:
    engine::Routine Fire();
};

}  // namespace Gravik
