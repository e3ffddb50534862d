/*
 * Draws one side out of a set of sides and turns sides into vectors. A set is a bit mask, and a
 * side converts to Direction by a plain cast, so the values of both enums must stay equal.
 */
#include "spawning/SpawnDirection.h"

#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

namespace Gravik {

SpawnDirection SpawnDirectionX::GetRandomSpawnDirection(SpawnDirection set) {
    SpawnDirection candidates[4];
    int count = 0;
    // For Down and Right (1 + 4 = 5) the candidates are those two, and the index drawn is 0 or 1.
    for (SpawnDirection side :
         {SpawnDirection::Down, SpawnDirection::Left, SpawnDirection::Right, SpawnDirection::Up})
        if ((static_cast<int32_t>(set) & static_cast<int32_t>(side)) != 0) candidates[count++] = side;
    if (count == 0) return SpawnDirection::None;
    return candidates[Random::Range(0, count)];
}

Vector2 SpawnDirectionX::GetRandomSpawnDirectionAsVector2(SpawnDirection set) {
    return ToVector2(GetRandomSpawnDirection(set));
}

Vector2 SpawnDirectionX::ToVector2(SpawnDirection side) {
    Vector2Int v = DirectionX::ToVector2Int(ToDirection(side));
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(SpawnDirection, "SpawnDirection") {
    type.Flags().Values();
}
