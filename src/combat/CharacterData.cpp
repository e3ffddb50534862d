#include "combat/CharacterData.h"

#include "engine/reflect/Reflect.h"

using namespace engine;
using namespace Gravik;

GRAVIK_REFLECT(CombatCharacterType, "CombatCharacterType") {
    using T = CombatCharacterType;
    type.Values({
        {"Any_DefaultLootTableUseOnly", T::Any_DefaultLootTableUseOnly},
        {"GiantBat", T::GiantBat},
        {"GiantRat", T::GiantRat},
        {"GiantSpider", T::GiantSpider},
        {"Poop", T::Poop},
        {"TrollBrute", T::TrollBrute},
        {"TrollGrunt", T::TrollGrunt},
        {"TrollHunter", T::TrollHunter},
        {"TrollRunt", T::TrollRunt},
        {"TrollGuard", T::TrollGuard},
        {"GnoblingSpearman", T::GnoblingSpearman},
        {"GnoblingGuard", T::GnoblingGuard},
        {"GnoblingDartSpitter", T::GnoblingDartSpitter},
        {"Beefairy", T::Beefairy},
        {"GiantPoop", T::GiantPoop},
        {"LilPoop", T::LilPoop},
        {"Wargboar", T::Wargboar},
        {"HellfireImp", T::HellfireImp},
        {"StormboltImp", T::StormboltImp},
        {"OgreSkullcrusher", T::OgreSkullcrusher},
        {"OgreSkullsplitter", T::OgreSkullsplitter},
        {"Necromancer", T::Necromancer},
        {"Skeleton", T::Skeleton},
        {"GiantSlime", T::GiantSlime},
        {"Slime", T::Slime},
        {"LilSlime", T::LilSlime},
        {"Observer", T::Observer},
        {"Shrublin", T::Shrublin},
        {"Gobwasp", T::Gobwasp},
        {"TrollSapper", T::TrollSapper},
        {"Champimbomb", T::Champimbomb},
        {"Cyclops", T::Cyclops},
        {"MagmaGolem", T::MagmaGolem},
        {"Salamander", T::Salamander},
        {"TrollAssassin", T::TrollAssassin},
        {"TrollExecutioner", T::TrollExecutioner},
        {"TrollGrenadier", T::TrollGrenadier},
        {"TrollShaman", T::TrollShaman},
        {"TrollCyborg", T::TrollCyborg},
        {"CreeperEyeball", T::CreeperEyeball},
    });
}

GRAVIK_REFLECT(CharacterType, "CharacterType") {
    using T = CharacterType;
    type.Values({
        {"Gravik", T::Gravik},
        {"Arik", T::Arik},
        {"Esben", T::Esben},
        {"Aerie", T::Aerie},
        {"Vandra", T::Vandra},
        {"ChiefTain", T::ChiefTain},
        {"Karvemup", T::Karvemup},
        {"Kakaaw", T::Kakaaw},
        {"Grombil", T::Grombil},
        {"Elvaria", T::Elvaria},
        {"Sla", T::Sla},
        {"Fub", T::Fub},
        {"Blabamir", T::Blabamir},
        {"DwarfWarrior1", T::DwarfWarrior1},
        {"DwarfWarrior2", T::DwarfWarrior2},
        {"DwarfWarrior3", T::DwarfWarrior3},
        {"Bunny", T::Bunny},
        {"Ginnar", T::Ginnar},
    });
}

GRAVIK_REFLECT(CharacterData, "CharacterData") {
    type.Base<DataAsset>()
        .Field("DisplayName", &CharacterData::DisplayName)
        .Field("Description", &CharacterData::Description)
        .Field("Template", &CharacterData::Template);
}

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
        .Field("FireProjectileDelay", &D::FireProjectileDelay);
}
