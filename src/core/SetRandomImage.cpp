/*
 * Rolls once at start and deactivates its object when the roll exceeds SpawnChance.
 */
#include "core/SetRandomImage.h"

#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

void SetRandomImage::Start() {
    // The upper end is excluded; a SpawnChance of 0 always deactivates and 100 never does.
    int draw = Random::Range(1, 101);
    if (draw > SpawnChance) sceneObject().SetActive(false);
}

GRAVIK_REFLECT(SetRandomImage, "SetRandomImage") {
    type.Base<Behaviour>().Field("SpawnChance", &SetRandomImage::SpawnChance);
}
