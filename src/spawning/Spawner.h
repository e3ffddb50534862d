#pragma once
#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

namespace Gravik {

// A monster spawner. Not built yet: what other subsystems call and hear. A spawner has no waves
// queued, so triggering it starts nothing, it never reports its spawns killed, and none is ever
// active.
class Spawner : public engine::Behaviour {
public:
    // The spawner's entity id, once all of its spawns have been killed.
    engine::Event<int32_t> SpawnerKilled;

    static int ActiveSpawnerCount() { return 0; }
    // Callers test ActiveSpawnerCount first; with no spawners there is none to give.
    static Spawner* GetActiveSpawner(int) { return nullptr; }
    // Starts the countdown and waves once; a spawner with nothing queued does not start.
    virtual void TriggerSpawner() {}
    void KillSpawnerAndSpawns() {}
};

}  // namespace Gravik
