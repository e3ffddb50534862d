#pragma once
#include <cstdint>

#include "engine/base/Enum.h"

namespace Gravik {

// The game's physics layers. The values are engine layer numbers and are written into scene files
// and masks: never renumber. 6 and 7 are unused.

GRAVIK_ENUM(Layer, int32_t, (Default, 0), (TransparentFX, 1), (IgnoreRaycast, 2), (BossCollider, 3),
            (Water, 4), (UI, 5), (HeroAttack, 8), (HeroDamage, 9), (HeroHealth, 10), (MonsterAttack, 11),
            (MonsterDamage, 12), (MonsterHealth, 13), (StaticWall, 14), (Pit, 15), (Collector, 16),
            (Collectible, 17), (LightSource, 18), (AmbientLight, 19), (LightObstacle, 20), (HideInEditor, 21),
            (LineOfSightObstacle, 22), (HeroTrigger, 23), (EntityTrigger, 24), (Shield, 25),
            (HeroCollider, 26), (DynamicWall, 27), (NuetralEntity, 28), (TowerCollider, 29),
            (PostProcessing, 30), (Blood, 31));

}  // namespace Gravik
