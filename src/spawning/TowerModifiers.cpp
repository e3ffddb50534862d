/*
 * Overwrites a tower's damage or effects with the ClassicTD values of its data. The two modifiers
 * are independent and keep no state: Modify looks the data up from the tower it is given and does
 * nothing when there is none.
 */
#include "spawning/TowerModifiers.h"

#include "combat/Damage.h"
#include "engine/reflect/Reflect.h"
#include "services/data/TowerData.h"
#include "shared/EntityManager.h"
#include "towers/FireProjectile.h"

using namespace engine;

namespace Gravik {

void ModifyTowerSetClassicTDDamage::Modify(SceneObject& tower) {
    const TowerData* data = TowerUtility::Instance().GetData(tower);
    if (!data) return;
    // The launcher ends the search: a tower with both keeps its own Damage amount. With neither,
    // nothing changes.
    if (FireProjectile* launcher = EntityManager::Get<FireProjectile>(tower)) {
        launcher->Damage = data->ClassicTDDamage;
        return;
    }
    if (Damage* damage = EntityManager::Get<Damage>(tower)) damage->Amount = data->ClassicTDDamage;
}

void ModifyTowerSetClassicTDEffects::Modify(SceneObject& tower) {
    if (const TowerData* data = TowerUtility::Instance().GetData(tower))
        EffectsStats::InitializeEffects(tower, data->ClassicTDEffects, EffectsStats::ModificationType::Set,
                                        false);
}

}  // namespace Gravik

GRAVIK_REFLECT(Gravik::ModifyTowerSetClassicTDDamage, "ModifyTowerSetClassicTDDamage") {
    type.Base<engine::Behaviour>();
}

GRAVIK_REFLECT(Gravik::ModifyTowerSetClassicTDEffects, "ModifyTowerSetClassicTDEffects") {
    type.Base<engine::Behaviour>();
}
