#include "services/data/TowerData.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

namespace Gravik {

bool TowerUtility::IsTurret(int32_t entityId) {
    const TowerData* data = GetData(entityId);
    return data && data->IsTurret();
}

}  // namespace Gravik

GRAVIK_REFLECT(TowerData, "TowerData") {
    type.Base<engine::DataAsset>()
        .Field("DisplayName", &TowerData::DisplayName)
        .Field("Description", &TowerData::Description)
        .Field("Template", &TowerData::Template)
        .Field("PreviewTemplate", &TowerData::PreviewTemplate)
        .Field("Cost", &TowerData::Cost)
        .Field("ClassicTDCost", &TowerData::ClassicTDCost)
        .Field("RecallAnimationDuration", &TowerData::RecallAnimationDuration)
        .Field("HasLifespan", &TowerData::HasLifespan)
        .Field("Health", &TowerData::Health)
        .Field("AttackSound", &TowerData::AttackSound)
        .Field("HitSound", &TowerData::HitSound)
        .Field("DieSound", &TowerData::DieSound)
        .Field("IsSingleTarget", &TowerData::IsSingleTarget)
        .Field("IsRanged", &TowerData::IsRanged)
        .Field("Range", &TowerData::Range)
        .Field("Damage", &TowerData::Damage)
        .Field("ProjectileTemplate", &TowerData::ProjectileTemplate)
        .Field("TravelSpeed", &TowerData::TravelSpeed)
        .Field("MaxDistance", &TowerData::MaxDistance)
        .Field("MaxProjectiles", &TowerData::MaxProjectiles)
        .Field("LineOfSight", &TowerData::LineOfSight)
        .Field("LookAtInstantly", &TowerData::LookAtInstantly);
}
