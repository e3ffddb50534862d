/*
 * Registers the tile enumerations with reflection, each under its own name; the blocks just ask
 * for the values, so names and numbers stay defined in one place, the header.
 */
#include "world/TileEnums.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(TileLayer, "TileLayer") {
    type.Values();
}

GRAVIK_REFLECT(TileExportLayer, "TileExportLayer") {
    type.Values();
}

GRAVIK_REFLECT(TileTag, "TileTag") {
    type.Values();
}

GRAVIK_REFLECT(DestructionType, "DestructionType") {
    type.Values();
}

GRAVIK_REFLECT(Biome, "Biome") {
    type.Values();
}

GRAVIK_REFLECT(LightSourceType, "LightSourceType") {
    type.Values();
}

GRAVIK_REFLECT(LightOffsetType, "LightOffsetType") {
    type.Values();
}

GRAVIK_REFLECT(PitType, "PitType") {
    type.Values();
}
