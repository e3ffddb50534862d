#pragma once
#include <optional>
#include <string>

#include "combat/AttackTypes.h"
#include "combat/CharacterType.h"
#include "combat/Team.h"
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

// A monster's data asset: what its template's health, damage, attack and launcher are made from
// (tools/make-combat-templates). The rest of its fields come with the parts that read them.
class CombatCharacterData : public CharacterData {
public:
    std::string TakeDamageSound;
    Gravik::Team Team = Gravik::Team::Hero;
    int32_t Health = 0;
    bool IsRanged = false;
    float Range = 1.0f;
    engine::Handle<engine::SceneObject> ProjectileTemplate;
    float TravelSpeed = 0.0f;
    float MaxDistance = 0.0f;
    bool LineOfSight = false;
    int32_t MaxProjectiles = 0;
    Gravik::AttackTypes AttackTypes = Gravik::AttackTypes::Default;
    int32_t Damage = 0;
    engine::Handle<engine::SceneObject> ImpactEffectTemplate;
    Gravik::DefenseTypes DefenseTypes = Gravik::DefenseTypes::Default;
    bool FireProjectileTimer = false;
    float FireProjectileDelay = 0.0f;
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
