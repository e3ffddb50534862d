/*
 * Answers questions about a tower kind from its data asset: the kind's name, its translated texts
 * and its category. The name is the base of it all, since the translation terms are built from
 * what Name() returns. TowerUtility answers the turret and trap queries for a placed tower by
 * finding its data first and then asking the asset.
 */
#include "services/data/TowerData.h"

#include "engine/base/Format.h"
#include "engine/reflect/Reflect.h"
#include "services/loc/LocUtil.h"

using namespace Gravik;

namespace Gravik {

std::string TowerData::Name() const {
    std::string n = name();
    // The last "Data" counts, and only at the very end: "ArrowData" gives "Arrow" (5 + 4 == 9),
    // while "DataTower" stays whole.
    const size_t at = n.rfind("Data");
    // The npos test must come first: npos + 4 wraps round to 3, so a three-letter name would pass
    // the second test and erase(npos) would throw.
    if (at != std::string::npos && at + 4 == n.size()) n.erase(at);
    return n;
}

std::string TowerData::LocalizedDisplayName() const {
    // An unset DisplayName is passed on as an empty fallback.
    return LocUtil::GetSetTranslation(engine::Format("Tower/{0}:Title", Name()), DisplayName.value_or(""));
}

std::string TowerData::LocalizedDescription() const {
    return LocUtil::GetSetTranslation(engine::Format("Tower/{0}:Description", Name()),
                                      Description.value_or(""));
}

std::string TowerData::LocalizedCategory() const {
    return LocUtil::GetSetTranslation(Category());
}

Gravik::TowerType TowerData::TowerType() const {
    return TowerUtility::Instance().GetType(this);
}

bool TowerUtility::IsTurret(int32_t entityId) {
    // Without data both this and IsFloorTrap give false, so a negated IsTurret does not prove a
    // floor trap.
    const TowerData* data = GetData(entityId);
    return data && data->IsTurret();
}

bool TowerUtility::IsFloorTrap(int32_t entityId) {
    const TowerData* data = GetData(entityId);
    return data && data->IsFloorTrap();
}

}  // namespace Gravik

// Names every data member for the reflection system; a member added to the class stays unknown to
// it until it gets a line here.
GRAVIK_REFLECT(TowerData, "TowerData") {
    type.Base<engine::DataAsset>()
        .Field("DisplayName", &TowerData::DisplayName)
        .Field("Description", &TowerData::Description)
        .Field("Template", &TowerData::Template)
        .Field("PreviewTemplate", &TowerData::PreviewTemplate)
        .Field("Cost", &TowerData::Cost)
        .Field("ClassicTDCost", &TowerData::ClassicTDCost)
        .Field("RecallAnimationDuration", &TowerData::RecallAnimationDuration)
        .Field("ThumbnailSprite", &TowerData::ThumbnailSprite)
        .Field("HasLifespan", &TowerData::HasLifespan)
        .Field("Health", &TowerData::Health)
        .Field("AttackSound", &TowerData::AttackSound)
        .Field("HitSound", &TowerData::HitSound)
        .Field("DieSound", &TowerData::DieSound)
        .Field("IsSingleTarget", &TowerData::IsSingleTarget)
        .Field("IsRanged", &TowerData::IsRanged)
        .Field("Range", &TowerData::Range)
        .Field("Damage", &TowerData::Damage)
        .Field("ClassicTDDamage", &TowerData::ClassicTDDamage)
        .Field("ProjectileTemplate", &TowerData::ProjectileTemplate)
        .Field("TravelSpeed", &TowerData::TravelSpeed)
        .Field("MaxDistance", &TowerData::MaxDistance)
        .Field("MaxProjectiles", &TowerData::MaxProjectiles)
        .Field("LineOfSight", &TowerData::LineOfSight)
        .Field("LookAtInstantly", &TowerData::LookAtInstantly)
        .Field("Effects", &TowerData::Effects)
        .Field("ClassicTDEffects", &TowerData::ClassicTDEffects);
}
