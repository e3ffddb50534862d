#include "services/data/TowerData.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

namespace Gravik {

bool TowerUtility::IsTurret(int32_t) const {
    return false;
}

}  // namespace Gravik

GRAVIK_REFLECT(TowerData, "TowerData") {
    type.Base<engine::DataAsset>()
        .Field("DisplayName", &TowerData::DisplayName)
        .Field("Description", &TowerData::Description);
}
