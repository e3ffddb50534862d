#pragma once
#include <cstdint>

#include "towers/BaseProjectile.h"

namespace Gravik {

class Spawner;

// Carries a monster spawner: it lands where it was set up, at the end of that frame, triggers the
// spawner and stays until all of the spawner's monsters have been killed.
class SpawnProjectile : public BaseProjectile {
protected:
    bool Init(engine::Transform* target, int32_t ownerId) override;
    void OnCollided(engine::SceneObject* target) override;
    void OnDestroyed() override;

private:
    void OnAllSpawnsKilled(int32_t spawnerId);

    engine::Handle<Spawner> spawner;
};

}  // namespace Gravik
