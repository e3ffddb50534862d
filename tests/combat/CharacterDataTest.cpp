/*
 * Checks how character data is looked up and derived: a kind is parsed from an object's name,
 * mapped to an icon name or used to load an asset, and values such as the repath rate are computed
 * from an asset's fields. Lookups go through the Instance() of the utility classes. The icon
 * mapping is a static function, so its test does without the engine fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "EngineTest.h"
#include "combat/CharacterData.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace Gravik;

// Entity objects are named after their templates, "(Clone)" and an instance number added.
TEST_F(EngineTest, AMonsterKindIsReadFromItsObjectsName) {
    struct Case {
        const char* name;
        CombatCharacterType kind;
    };
    // Text after the kind is ignored, be it "Template(Clone)", "_3" or " 2". KingLilSlimeBoss has
    // extra words on both sides and must give LilSlime, not the shorter Slime.
    for (const Case c : {Case{"GiantBatTemplate(Clone)", CombatCharacterType::GiantBat},
                         {"GiantBat_3", CombatCharacterType::GiantBat},
                         {"GnoblingDartSpitter 2", CombatCharacterType::GnoblingDartSpitter},
                         // Slime is declared after GiantSlime: the name must parse, not be searched.
                         {"GiantSlimeTemplate(Clone)", CombatCharacterType::GiantSlime},
                         {"KingLilSlimeBoss", CombatCharacterType::LilSlime}}) {
        SCOPED_TRACE(c.name);
        // A new capture for each name ties a logged error to the name that caused it.
        LogCapture log;
        EXPECT_EQ(CombatCharacterUtility::Instance().GetType(c.name), c.kind);
        EXPECT_EQ(log.Count(LogType::Error), 0u);
    }
}

TEST(CharacterDataTest, IconNamesShareTheKindOfSmallAndGiantOnes) {
    // The first entry spells out std::pair because the list's element type is deduced from it.
    // GiantBat keeps its full name, so the mapping is not a plain removal of "Giant".
    for (auto [kind, icon] : {std::pair{CombatCharacterType::LilSlime, "Slime"},
                              {CombatCharacterType::Slime, "Slime"},
                              {CombatCharacterType::GiantSlime, "Slime"},
                              {CombatCharacterType::GiantPoop, "Poop"},
                              {CombatCharacterType::LilPoop, "Poop"},
                              {CombatCharacterType::GiantBat, "GiantBat"}})
        EXPECT_EQ(CombatCharacterUtility::GetIconName(kind), icon);
}

TEST_F(EngineTest, DerivedValuesFollowTheFieldsAndSpritesMayComeFromAnotherAsset) {
    CombatCharacterData troll;
    troll.SetName("TrollGuardData");
    troll.IsRanged = true;
    EXPECT_EQ(troll.Name(), "TrollGuard");
    // The rate is 1 / Speed, and Speed is still 0 here, which gives infinity. With a speed of 4 it
    // becomes 0.25 further down.
    EXPECT_TRUE(std::isinf(troll.RepathRate())) << "a speed of 0";
    EXPECT_TRUE(troll.IsRangedOnly());
    EXPECT_FALSE(troll.IsMelee() || troll.IsMeleeOnly() || troll.HoldAttack());
    // IsRanged stays set, so this flag alone ends the ranged-only state.
    troll.IsRangedAndMelee = true;
    EXPECT_FALSE(troll.IsRangedOnly());
    troll.Speed = 4;
    EXPECT_FLOAT_EQ(troll.RepathRate(), 0.25f);

    CharacterData hero;
    hero.SetName("GravikData");
    EXPECT_EQ(hero.SpriteAssetName(), "Gravik");
    EXPECT_FALSE(hero.IsSpriteAssetCombatCharacter());
    hero.InheritsSprites = true;
    hero.InheritSpritesFrom = &troll;
    EXPECT_EQ(hero.SpriteAssetName(), "TrollGuard");
    EXPECT_TRUE(hero.IsSpriteAssetCombatCharacter());
    // InheritsSprites is still true at this point. The flag without a source must fall back to the
    // object's own name, "Gravik", and not follow an empty reference.
    hero.InheritSpritesFrom.Reset();
    EXPECT_FALSE(hero.IsSpriteAssetCombatCharacter()) << "inheriting from none";
    EXPECT_EQ(hero.AnimationDataAssetName(), "Gravik");
}

TEST_F(EngineTest, MonsterAndCharacterDataAreFoundByKindAtTheirPaths) {
    const CombatCharacterData* slime = CombatCharacterUtility::Instance().GetData(CombatCharacterType::Slime);
    ASSERT_NE(slime, nullptr) << "Data/MonsterData/SlimeData";
    EXPECT_EQ(slime->Name(), "Slime");
    // An object name is parsed to its kind first, and both lookups must return the same instance,
    // not an equal copy.
    EXPECT_EQ(CombatCharacterUtility::Instance().GetData("Slime 2"), slime);
    EXPECT_NE(CharacterUtility::Instance().GetData(CharacterType::Gravik), nullptr)
        << "Data/CharacterData/GravikData";
}
