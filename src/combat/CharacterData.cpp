/*
 * Describes the character enums and data assets to reflection, and maps monster types to icon
 * names. The monster asset builds on the plain character asset, so a field added to the base
 * description serves both.
 */
#include "combat/CharacterData.h"

#include "engine/base/Enum.h"
#include "engine/reflect/Reflect.h"

using namespace engine;
using namespace Gravik;

// Plain values, not flags: 3 is GiantSpider, never GiantBat and GiantRat together.
GRAVIK_REFLECT(CombatCharacterType, "CombatCharacterType") {
    type.Values();
}

GRAVIK_REFLECT(CharacterType, "CharacterType") {
    type.Values();
}

GRAVIK_REFLECT(CharacterData, "CharacterData") {
    type.Base<DataAsset>()
        .Field("DisplayName", &CharacterData::DisplayName)
        .Field("Description", &CharacterData::Description)
        .Field("Template", &CharacterData::Template);
}

// DisplayName, Description and Template come in through the base and are not repeated here.
GRAVIK_REFLECT(CombatCharacterData, "CombatCharacterData") {
    using D = CombatCharacterData;
    type.Base<CharacterData>()
        .Field("TakeDamageSound", &D::TakeDamageSound)
        .Field("Team", &D::Team)
        .Field("Health", &D::Health)
        .Field("IsRanged", &D::IsRanged)
        .Field("Range", &D::Range)
        .Field("ProjectileTemplate", &D::ProjectileTemplate)
        .Field("TravelSpeed", &D::TravelSpeed)
        .Field("MaxDistance", &D::MaxDistance)
        .Field("LineOfSight", &D::LineOfSight)
        .Field("MaxProjectiles", &D::MaxProjectiles)
        .Field("AttackTypes", &D::AttackTypes)
        .Field("Damage", &D::Damage)
        .Field("ImpactEffectTemplate", &D::ImpactEffectTemplate)
        .Field("DefenseTypes", &D::DefenseTypes)
        .Field("FireProjectileTimer", &D::FireProjectileTimer)
        .Field("FireProjectileDelay", &D::FireProjectileDelay)
        .Field("SpawnsMonsterOnDie", &D::SpawnsMonsterOnDie)
        .Field("SpawnedMonsterType", &D::SpawnedMonsterType)
        .Field("SpawnedMonsterCount", &D::SpawnedMonsterCount);
}

namespace Gravik {

// Only the giant and lil sizes need a case. Slime and Poop fall through to their own enum names,
// which are the shared icon names, so renaming either enumerator would split its family.
std::string CombatCharacterUtility::GetIconName(CombatCharacterType type) {
    switch (type) {
        case CombatCharacterType::GiantPoop:
        case CombatCharacterType::LilPoop:
            return "Poop";
        case CombatCharacterType::GiantSlime:
        case CombatCharacterType::LilSlime:
            return "Slime";
        default:
            break;
    }
    return std::string(EnumName(type));
}

}  // namespace Gravik
