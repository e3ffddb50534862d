#pragma once

namespace Gravik {

// A monster spawner. Not built yet: no spawner exists, so none is ever active.
class Spawner {
public:
    static int ActiveSpawnerCount() { return 0; }
    // Callers test ActiveSpawnerCount first; with no spawners there is none to give.
    static Spawner* GetActiveSpawner(int) { return nullptr; }
    void KillSpawnerAndSpawns() {}
};

}  // namespace Gravik
