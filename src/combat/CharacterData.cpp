#include "combat/CharacterData.h"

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
        .Field("Description", &CharacterData::Description);
}

GRAVIK_REFLECT(CombatCharacterData, "CombatCharacterData") {
    type.Base<CharacterData>();
}
