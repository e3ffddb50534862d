#pragma once
#include <cstdint>
#include <utility>

#include "core/values/EnumList.h"

namespace Gravik {

// The game's physics layers. The values are engine layer numbers and are written into scene files
// and masks: never renumber. 6 and 7 are unused.
#define GRAVIK_LAYER_LIST(X, E)   \
    X(E, Default, 0)              \
    X(E, TransparentFX, 1)        \
    X(E, IgnoreRaycast, 2)        \
    X(E, BossCollider, 3)         \
    X(E, Water, 4)                \
    X(E, UI, 5)                   \
    X(E, HeroAttack, 8)           \
    X(E, HeroDamage, 9)           \
    X(E, HeroHealth, 10)          \
    X(E, MonsterAttack, 11)       \
    X(E, MonsterDamage, 12)       \
    X(E, MonsterHealth, 13)       \
    X(E, StaticWall, 14)          \
    X(E, Pit, 15)                 \
    X(E, Collector, 16)           \
    X(E, Collectible, 17)         \
    X(E, LightSource, 18)         \
    X(E, AmbientLight, 19)        \
    X(E, LightObstacle, 20)       \
    X(E, HideInEditor, 21)        \
    X(E, LineOfSightObstacle, 22) \
    X(E, HeroTrigger, 23)         \
    X(E, EntityTrigger, 24)       \
    X(E, Shield, 25)              \
    X(E, HeroCollider, 26)        \
    X(E, DynamicWall, 27)         \
    X(E, NuetralEntity, 28)       \
    X(E, TowerCollider, 29)       \
    X(E, PostProcessing, 30)      \
    X(E, Blood, 31)

enum class Layer : int32_t { GRAVIK_ENUM_MEMBERS(GRAVIK_LAYER_LIST) };

// Each named layer with its name, in value order: the one table behind the enum's registration and
// the engine's layer names.
inline constexpr std::pair<const char*, Layer> kLayerNames[] = {GRAVIK_ENUM_NAMES(Layer, GRAVIK_LAYER_LIST)};

}  // namespace Gravik
