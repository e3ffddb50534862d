#pragma once
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Gravik {

class BaseProjectile;

// Projectiles kept for their next shot instead of made for each and destroyed when they end: a
// queue of idle copies per template, in the order they ended. A copy is taken back only when every
// part of it is one whose state its fields and the reuse hooks give again (projectile kinds that
// say so, their Damage, the entity, physics and drawing parts) and it has gained or lost none; any
// other ends as before, destroyed.
namespace ProjectilePool {

// Idle copies kept per template; one ending past that is destroyed.
inline constexpr int kIdlePerTemplate = 128;

// What Instantiate(projectileTemplate, position, rotation, parent) gives, awake and active: an idle
// copy filled again from the template when there is one, else a new copy. nullptr when the copy
// could not be made (no World).
engine::SceneObject* Take(const engine::SceneObject& projectileTemplate, const engine::Vector3& position,
                          const engine::Quaternion& rotation, engine::Transform* parent);
// Ends a projectile taken from the pool as destroying it would, leaving it idle for the next shot:
// its parts switched off, unregistered, its sounds and ProjectileDestroyed as at destruction, and
// every subscription to its events dropped. false, doing nothing, when it cannot be reused: the
// caller destroys it.
bool Release(BaseProjectile& projectile);
// Idle copies of the template (tests and figures).
int IdleCount(const engine::SceneObject& projectileTemplate);

}  // namespace ProjectilePool

}  // namespace Gravik
