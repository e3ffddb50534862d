#include "combat/CharacterData.h"

#include "engine/base/Enum.h"
#include "engine/reflect/Reflect.h"

using namespace engine;
using namespace Gravik;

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

GRAVIK_REFLECT(CombatCharacterData, "CombatCharacterData") {
    type.Base<CharacterData>()
        .Field("SpawnsMonsterOnDie", &CombatCharacterData::SpawnsMonsterOnDie)
        .Field("SpawnedMonsterType", &CombatCharacterData::SpawnedMonsterType)
        .Field("SpawnedMonsterCount", &CombatCharacterData::SpawnedMonsterCount);
}

namespace Gravik {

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
