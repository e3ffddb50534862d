#pragma once
#include "engine/scene/Behaviour.h"

namespace Gravik {

// The projectile launcher of towers, the hero and monsters. Not built yet: only its type exists,
// so that code asking whether an entity fires projectiles can ask.
class FireProjectile : public engine::Behaviour {};

}  // namespace Gravik
