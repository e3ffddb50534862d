#pragma once
#include <optional>
#include <string>

#include "combat/CharacterType.h"
#include "engine/assets/Asset.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "services/data/BaseDataUtility.h"

namespace Gravik {

// A character's data asset: so far its texts and its template.
class CharacterData : public engine::DataAsset {
public:
    std::optional<std::string> DisplayName;
    std::optional<std::string> Description;
    engine::Handle<engine::SceneObject> Template;
};

// A monster's data asset.
class CombatCharacterData : public CharacterData {
public:
    // A monster that leaves others behind when it dies (a slime splitting in two).
    bool SpawnsMonsterOnDie = false;
    CombatCharacterType SpawnedMonsterType = CombatCharacterType::Any_DefaultLootTableUseOnly;
    int32_t SpawnedMonsterCount = 0;
};

class CharacterUtility : public BaseDataUtility<CharacterUtility, CharacterData, CharacterType> {
protected:
    std::string dataPath() const override { return "CharacterData"; }
};

class CombatCharacterUtility
    : public BaseDataUtility<CombatCharacterUtility, CombatCharacterData, CombatCharacterType> {
public:
    // The name of the type's icon: its own name, but one icon serves each family of sizes.
    static std::string GetIconName(CombatCharacterType type);

protected:
    std::string dataPath() const override { return "MonsterData"; }
};

}  // namespace Gravik
