/*
 * Registers a tower asset's two texts by name for reflection.
 */
#include "towers/TowerData.h"

#include "engine/reflect/Reflect.h"

GRAVIK_REFLECT(TowerData, "TowerData") {
    type.Base<engine::DataAsset>()
        .Field("DisplayName", &TowerData::DisplayName)
        .Field("Description", &TowerData::Description);
}
