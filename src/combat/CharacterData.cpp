#include "combat/CharacterData.h"

#include "engine/anim/AnimClip.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

std::string CharacterData::Name() const {
    return data_utility::WithoutData(name());
}

std::string CharacterData::SpriteAssetName() const {
    return InheritsSprites && InheritSpritesFrom ? InheritSpritesFrom->Name() : Name();
}

bool CharacterData::IsSpriteAssetCombatCharacter() const {
    const CharacterData* source = InheritsSprites ? InheritSpritesFrom.get() : this;
    return dynamic_cast<const CombatCharacterData*>(source) != nullptr;
}

std::string CharacterData::AnimationDataAssetName() const {
    return InheritsAnimationData && InheritAnimationDataFrom ? InheritAnimationDataFrom->Name() : Name();
}

std::string DestructibleData::Name() const {
    return data_utility::WithoutData(name());
}

std::string CombatCharacterUtility::GetIconName(CombatCharacterType type) {
    switch (type) {
        case CombatCharacterType::GiantPoop:
        case CombatCharacterType::LilPoop:
            return "Poop";
        case CombatCharacterType::GiantSlime:
        case CombatCharacterType::LilSlime:
            return "Slime";
        default:
            return EnumUtility::GetName(type).value_or("");
    }
}

}  // namespace Gravik

GRAVIK_REFLECT(CombatCharacterType, "CombatCharacterType") {
    type.Values();
}

GRAVIK_REFLECT(CharacterType, "CharacterType") {
    type.Values();
}

GRAVIK_REFLECT(AttackStartMetric, "AttackStartMetric") {
    type.Values();
}

GRAVIK_REFLECT(EmoteOffsetSettings, "EmoteOffsetSettings") {
    using E = EmoteOffsetSettings;
    type.Field("UseCustomOffset", &E::UseCustomOffset)
        .Field("EmoteOffsetY", &E::EmoteOffsetY)
        .Field("Has4EmoteOffsets", &E::Has4EmoteOffsets)
        .Field("EmoteOffsetUp", &E::EmoteOffsetUp)
        .Field("EmoteOffsetDown", &E::EmoteOffsetDown)
        .Field("EmoteOffsetLeft", &E::EmoteOffsetLeft)
        .Field("EmoteOffsetRight", &E::EmoteOffsetRight);
}

GRAVIK_REFLECT(CharacterData, "CharacterData") {
    using C = CharacterData;
    type.Base<DataAsset>()
        .Field("DoNotGenerate", &C::DoNotGenerate)
        .Field("DisplayName", &C::DisplayName)
        .Field("Description", &C::Description)
        .Field("Template", &C::Template)
        .Field("Speed", &C::Speed)
        .Field("ClassicTDSpeed", &C::ClassicTDSpeed)
        .Field("IsFlying", &C::IsFlying)
        .Field("Radius", &C::Radius)
        .Field("InheritsSprites", &C::InheritsSprites)
        .Field("InheritSpritesFrom", &C::InheritSpritesFrom)
        .Field("InheritsAnimationData", &C::InheritsAnimationData)
        .Field("InheritAnimationDataFrom", &C::InheritAnimationDataFrom)
        .Field("WalkAnimationSpeedFactor", &C::WalkAnimationSpeedFactor)
        .Field("ScaleFactor", &C::ScaleFactor)
        .Field("Size", &C::Size)
        .Field("CorpseSprites", &C::CorpseSprites)
        .Field("EmoteOffsetSettings", &C::EmoteOffsetSettings)
        .Field("DoNotSpawnCorpse", &C::DoNotSpawnCorpse)
        .Field("DoNotDimCorpse", &C::DoNotDimCorpse)
        .Field("DoNotPlayDieParticles", &C::DoNotPlayDieParticles)
        .Field("DisableSpritesOnDie", &C::DisableSpritesOnDie)
        .Field("FootstepSound", &C::FootstepSound)
        .Field("SoundGroupTemplate", &C::SoundGroupTemplate);
}

GRAVIK_REFLECT(CombatCharacterData, "CombatCharacterData") {
    using D = CombatCharacterData;
    type.Base<CharacterData>()
        .Field("HoldAttackDuration", &D::HoldAttackDuration)
        .Field("AttackAnimationDuration", &D::AttackAnimationDuration)
        .Field("AttackStart", &D::AttackStart)
        .Field("AttackStartMetric", &D::AttackStartMetric)
        .Field("SpawnSound", &D::SpawnSound)
        .Field("IdleSound", &D::IdleSound)
        .Field("AttackSound", &D::AttackSound)
        .Field("HitSound", &D::HitSound)
        .Field("DieSound", &D::DieSound)
        .Field("TakeDamageSound", &D::TakeDamageSound)
        .Field("PlayCommonDieSound", &D::PlayCommonDieSound)
        .Field("Team", &D::Team)
        .Field("Health", &D::Health)
        .Field("ClassicTDHealth", &D::ClassicTDHealth)
        .Field("IsRanged", &D::IsRanged)
        .Field("IsRangedAndMelee", &D::IsRangedAndMelee)
        .Field("Range", &D::Range)
        .Field("AttackDelay", &D::AttackDelay)
        .Field("ProjectileTemplate", &D::ProjectileTemplate)
        .Field("TravelSpeed", &D::TravelSpeed)
        .Field("MaxDistance", &D::MaxDistance)
        .Field("LineOfSight", &D::LineOfSight)
        .Field("MaxProjectiles", &D::MaxProjectiles)
        .Field("DoesNotRequireTarget", &D::DoesNotRequireTarget)
        .Field("FireOffsetUp", &D::FireOffsetUp)
        .Field("FireOffsetDown", &D::FireOffsetDown)
        .Field("FireOffsetLeft", &D::FireOffsetLeft)
        .Field("FireOffsetRight", &D::FireOffsetRight)
        .Field("UseCircleCollider", &D::UseCircleCollider)
        .Field("AttackWidth", &D::AttackWidth)
        .Field("AttackDepth", &D::AttackDepth)
        .Field("AttackOffset", &D::AttackOffset)
        .Field("AttackTypes", &D::AttackTypes)
        .Field("Damage", &D::Damage)
        .Field("ImpactEffectTemplate", &D::ImpactEffectTemplate)
        .Field("Aggro", &D::Aggro)
        .Field("PatrolAggro", &D::PatrolAggro)
        .Field("HasBuffer", &D::HasBuffer)
        .Field("Buffer", &D::Buffer)
        .Field("DefenseTypes", &D::DefenseTypes)
        .Field("Resistance", &D::Resistance)
        .Field("CustomLootTable", &D::CustomLootTable)
        .Field("LootTable", &D::LootTable)
        .Field("SpawnsMonsterOnDie", &D::SpawnsMonsterOnDie)
        .Field("SpawnedMonsterType", &D::SpawnedMonsterType)
        .Field("SpawnedMonsterCount", &D::SpawnedMonsterCount)
        .Field("FireProjectileOnDie", &D::FireProjectileOnDie)
        .Field("SuicideAttack", &D::SuicideAttack)
        .Field("FireProjectileTimer", &D::FireProjectileTimer)
        .Field("FireProjectileDelay", &D::FireProjectileDelay)
        .Field("Heals", &D::Heals);
}

GRAVIK_REFLECT(DestructibleData, "DestructibleData") {
    using D = DestructibleData;
    type.Base<DataAsset>()
        .Field("DisplayName", &D::DisplayName)
        .Field("DisableCollider", &D::DisableCollider)
        .Field("SpriteOffsetY", &D::SpriteOffsetY)
        .Field("HitSound", &D::HitSound)
        .Field("DieSound", &D::DieSound)
        .Field("Sprite", &D::Sprite)
        .Field("NormalAnimation", &D::NormalAnimation)
        .Field("DamagedAnimation", &D::DamagedAnimation)
        .Field("BrokenAnimation", &D::BrokenAnimation)
        .Field("DieParticleTemplate", &D::DieParticleTemplate)
        .Field("HitParticleTemplate", &D::HitParticleTemplate)
        .Field("UseCustomHealth", &D::UseCustomHealth)
        .Field("UseHealth", &D::UseHealth)
        .Field("Health", &D::Health)
        .Field("UseCustomHealthSize", &D::UseCustomHealthSize)
        .Field("HealthSize", &D::HealthSize)
        .Field("HealthOffset", &D::HealthOffset)
        .Field("UseSpriteCollider", &D::UseSpriteCollider)
        .Field("DoNotTagAsDestructible", &D::DoNotTagAsDestructible)
        .Field("DefenseTypes", &D::DefenseTypes);
}
