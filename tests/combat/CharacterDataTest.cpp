#include <gtest/gtest.h>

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
    for (const Case c : {Case{"GiantBatTemplate(Clone)", CombatCharacterType::GiantBat},
                         {"GiantBat_3", CombatCharacterType::GiantBat},
                         {"GnoblingDartSpitter 2", CombatCharacterType::GnoblingDartSpitter},
                         // Slime is declared after GiantSlime: the name must parse, not be searched.
                         {"GiantSlimeTemplate(Clone)", CombatCharacterType::GiantSlime},
                         {"KingLilSlimeBoss", CombatCharacterType::LilSlime}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(CombatCharacterUtility::Instance().GetType(c.name), c.kind);
        EXPECT_EQ(log.Count(LogType::Error), 0u);
    }
}
