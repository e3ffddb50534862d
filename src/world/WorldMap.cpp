/*
 * Registers the zoom and camera settings of WorldMap with the reflection system.
 */
#include "world/WorldMap.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(WorldMap, "WorldMap") {
    type.Base<engine::Behaviour>().Field("Zoom", &WorldMap::Zoom).Field("mainCamera", &WorldMap::mainCamera);
}
