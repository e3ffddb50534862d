#pragma once
#include <optional>
#include <string>

#include "combat/CharacterType.h"
#include "engine/assets/Asset.h"
#include "services/data/BaseDataUtility.h"

namespace Gravik {

// A character's data asset. Only its texts so far: the combat subsystem adds the rest.
class CharacterData : public engine::DataAsset {
public:
    std::optional<std::string> DisplayName;
    std::optional<std::string> Description;
};

// A monster's data asset.
class CombatCharacterData : public CharacterData {};

class CharacterUtility : public BaseDataUtility<CharacterUtility, CharacterData, CharacterType> {
protected:
    std::string dataPath() const override { return "CharacterData"; }
};

class CombatCharacterUtility
    : public BaseDataUtility<CombatCharacterUtility, CombatCharacterData, CombatCharacterType> {
protected:
    std::string dataPath() const override { return "MonsterData"; }
};

}  // namespace Gravik
