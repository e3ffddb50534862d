/*
 * Registers the den kind's data asset with reflection. Each string is the name its member is known
 * by there, so renaming a member in C++ need not change the string.
 */
#include "spawning/GarrisonData.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"

using namespace engine;
using namespace Gravik;

// Base comes first, so the fields listed here add to those of DataAsset rather than stand alone.
GRAVIK_REFLECT(GarrisonData, "GarrisonData") {
    type.Base<DataAsset>()
        .Field("DisplayName", &GarrisonData::DisplayName)
        .Field("SpawnSound", &GarrisonData::SpawnSound)
        .Field("IdleSound", &GarrisonData::IdleSound)
        .Field("DieSound", &GarrisonData::DieSound)
        .Field("Sprite", &GarrisonData::Sprite)
        .Field("SpawnAnimation", &GarrisonData::SpawnAnimation)
        .Field("SpawnMonsterAnimation", &GarrisonData::SpawnMonsterAnimation)
        .Field("IdleAnimation", &GarrisonData::IdleAnimation)
        .Field("DieAnimation", &GarrisonData::DieAnimation)
        .Field("DieParticleTemplate", &GarrisonData::DieParticleTemplate)
        .Field("HitParticleTemplate", &GarrisonData::HitParticleTemplate)
        .Field("SpawnParticleTemplate", &GarrisonData::SpawnParticleTemplate);
}
