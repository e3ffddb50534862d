#pragma once
#include <optional>
#include <string>
#include <vector>

#include "combat/AttackTypes.h"
#include "combat/CharacterType.h"
#include "combat/DestructibleType.h"
#include "combat/Health.h"
#include "combat/Hit.h"
#include "combat/LootTable.h"
#include "combat/Team.h"
#include "engine/assets/Asset.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "services/data/BaseDataUtility.h"

namespace engine {
class AnimClip;
class Sprite;
}  // namespace engine

namespace Gravik {

GRAVIK_ENUM(AttackStartMetric, int32_t, (Frame, 0), (Seconds, 1), (Normalized, 2));

// Where a character's emotes appear.
struct EmoteOffsetSettings {
    bool UseCustomOffset = false;
    float EmoteOffsetY = 0;
    bool Has4EmoteOffsets = false;
    engine::Vector2 EmoteOffsetUp{0, 0};
    engine::Vector2 EmoteOffsetDown{0, 0};
    engine::Vector2 EmoteOffsetLeft{0, 0};
    engine::Vector2 EmoteOffsetRight{0, 0};
};

// A character's data asset: most of it feeds the authoring of its template; the game reads its
// corpse sprites, its speeds and its kind through CharacterUtility and CombatCharacterUtility.
class CharacterData : public engine::DataAsset {
public:
    static constexpr float repathRateFactor = 1.0f;

    bool DoNotGenerate = false;
    std::optional<std::string> DisplayName;
    std::optional<std::string> Description;
    engine::Handle<engine::SceneObject> Template;
    float Speed = 0;
    float ClassicTDSpeed = 0;
    bool IsFlying = false;
    float Radius = 0.4f;
    bool InheritsSprites = false;
    engine::Handle<CharacterData> InheritSpritesFrom;
    bool InheritsAnimationData = false;
    engine::Handle<CharacterData> InheritAnimationDataFrom;
    float WalkAnimationSpeedFactor = 1;
    float ScaleFactor = 1;
    Hit::SpriteSize Size = Hit::SpriteSize::Normal;
    // A corpse keeps the index of its sprite in this list.
    std::vector<engine::Handle<engine::Sprite>> CorpseSprites;
    Gravik::EmoteOffsetSettings EmoteOffsetSettings;
    bool DoNotSpawnCorpse = false;
    bool DoNotDimCorpse = false;
    bool DoNotPlayDieParticles = false;
    bool DisableSpritesOnDie = false;
    std::string FootstepSound = "CharacterCommonFootstep";
    engine::Handle<engine::SceneObject> SoundGroupTemplate;

    // The asset's name with every "Data" removed: its kind's name.
    std::string Name() const;
    // Seconds between path searches; infinite for a speed of 0.
    float RepathRate() const { return repathRateFactor / Speed; }
    float ClassicTDRepathRate() const { return repathRateFactor / ClassicTDSpeed; }
    // The asset its sprites come from: the inherited one's name when it inherits them and names one.
    std::string SpriteAssetName() const;
    bool IsSpriteAssetCombatCharacter() const;
    std::string AnimationDataAssetName() const;
};

// A monster's data asset.
class CombatCharacterData : public CharacterData {
public:
    static constexpr float MinRange = 1.0f, MaxRange = 7.0f;
    static constexpr float MinBuffer = 0.2f, MaxBuffer = 3.0f;

    float HoldAttackDuration = 0;
    float AttackAnimationDuration = 0;
    float AttackStart = 0;
    Gravik::AttackStartMetric AttackStartMetric = Gravik::AttackStartMetric::Frame;
    std::string SpawnSound, IdleSound, AttackSound, HitSound, DieSound, TakeDamageSound;
    bool PlayCommonDieSound = false;
    Gravik::Team Team = Gravik::Team::Hero;
    int32_t Health = 0;
    int32_t ClassicTDHealth = 0;
    bool IsRanged = false;
    bool IsRangedAndMelee = false;
    float Range = 1.0f;
    float AttackDelay = 0;
    engine::Handle<engine::SceneObject> ProjectileTemplate;
    float TravelSpeed = 0.0f;
    float MaxDistance = 0.0f;
    bool LineOfSight = false;
    int32_t MaxProjectiles = 0;
    bool DoesNotRequireTarget = false;
    engine::Vector2 FireOffsetUp{0, 0}, FireOffsetDown{0, 0}, FireOffsetLeft{0, 0}, FireOffsetRight{0, 0};
    bool UseCircleCollider = false;
    float AttackWidth = 0.5f;
    float AttackDepth = 0.5f;
    float AttackOffset = 0;
    Gravik::AttackTypes AttackTypes = Gravik::AttackTypes::Default;
    int32_t Damage = 0;
    engine::Handle<engine::SceneObject> ImpactEffectTemplate;
    float Aggro = 0;
    float PatrolAggro = 0;
    bool HasBuffer = false;
    float Buffer = 0.2f;
    Gravik::DefenseTypes DefenseTypes = Gravik::DefenseTypes::Default;
    Gravik::Resistance Resistance;
    bool CustomLootTable = false;
    LootTableRef LootTable;
    bool SpawnsMonsterOnDie = false;
    CombatCharacterType SpawnedMonsterType = CombatCharacterType::Any_DefaultLootTableUseOnly;
    int32_t SpawnedMonsterCount = 0;
    bool FireProjectileOnDie = false;
    bool SuicideAttack = false;
    bool FireProjectileTimer = false;
    float FireProjectileDelay = 0.0f;
    bool Heals = false;

    bool HoldAttack() const { return HoldAttackDuration > 0; }
    bool IsMelee() const { return !IsRanged; }
    bool IsMeleeOnly() const { return !IsRanged && !IsRangedAndMelee; }
    bool IsRangedOnly() const { return IsRanged && !IsRangedAndMelee; }
};

// A destructible object's data asset; all of it feeds the authoring of destructible templates.
class DestructibleData : public engine::DataAsset {
public:
    std::optional<std::string> DisplayName;
    bool DisableCollider = false;
    float SpriteOffsetY = 0;
    std::string HitSound, DieSound;
    engine::Handle<engine::Sprite> Sprite;
    engine::Handle<engine::AnimClip> NormalAnimation, DamagedAnimation, BrokenAnimation;
    engine::Handle<engine::SceneObject> DieParticleTemplate, HitParticleTemplate;
    bool UseCustomHealth = false;
    // Health points rather than a number of hits.
    bool UseHealth = false;
    int32_t Health = 0;
    bool UseCustomHealthSize = false;
    engine::Vector2 HealthSize{0, 0}, HealthOffset{0, 0};
    bool UseSpriteCollider = false;
    bool DoNotTagAsDestructible = false;
    Gravik::DefenseTypes DefenseTypes = Gravik::DefenseTypes::Default;

    std::string Name() const;
    std::string useCustomHealthLabel() const { return UseHealth ? "Use Custom Health" : "Use Custom Hits"; }
    std::string healthLabel() const { return UseHealth ? "Health" : "Hits"; }
};

class CharacterUtility : public BaseDataUtility<CharacterUtility, CharacterData, CharacterType> {
protected:
    std::string dataPath() const override { return "CharacterData"; }
};

class CombatCharacterUtility
    : public BaseDataUtility<CombatCharacterUtility, CombatCharacterData, CombatCharacterType> {
public:
    // The kind's name, but the small and giant poops and slimes share the icon of their kind.
    static std::string GetIconName(CombatCharacterType type);

protected:
    std::string dataPath() const override { return "MonsterData"; }
};

}  // namespace Gravik
