/*
 * Makes a projectile act as the carrier of a Spawner found among its children. Init schedules a
 * collision without a target, OnCollided triggers the spawner and listens to it, and the
 * SpawnerKilled event destroys the projectile.
 */
#include "towers/SpawnProjectile.h"

#include "core/scene/ComponentX.h"
#include "engine/reflect/Reflect.h"
#include "spawning/Spawner.h"

namespace Gravik {

bool SpawnProjectile::Init(engine::Transform* target, int32_t ownerId) {
    const bool ok = BaseProjectile::Init(target, ownerId);
    // Deferred, so that Init has returned to its caller before the collision is handled.
    ComponentX::DoNextFrame(this, [this](const CallArgs&) { HandleCollision(nullptr); });
    return ok;
}

void SpawnProjectile::OnCollided(engine::SceneObject*) {
    spawner = GetComponentInChildren<Spawner>();
    if (Spawner* s = spawner.get()) {
        s->TriggerSpawner();
        s->SpawnerKilled.Add(this, &SpawnProjectile::OnAllSpawnsKilled);
    }
}

void SpawnProjectile::OnAllSpawnsKilled(int32_t) {
    if (Spawner* s = spawner.get()) s->SpawnerKilled.Remove(this, &SpawnProjectile::OnAllSpawnsKilled);
    engine::Object::Destroy(&sceneObject());
}

void SpawnProjectile::OnDestroyed() {
    BaseProjectile::OnDestroyed();
    // Covers a projectile destroyed before its spawns are dead, when the handler is still
    // attached.
    if (Spawner* s = spawner.get()) s->SpawnerKilled.Remove(this, &SpawnProjectile::OnAllSpawnsKilled);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(SpawnProjectile, "SpawnProjectile") {
    type.Base<BaseProjectile>();
}
