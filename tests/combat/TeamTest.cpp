#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "combat/Team.h"
#include "engine/base/Log.h"
#include "engine/bt/BehaviorTree.h"

using namespace engine;
using namespace Gravik;

// A tree declares a Team variable by the type's name and gives its value by member name; a member
// that does not exist is an error naming the variable.
TEST_F(EngineTest, ABehaviourTreeKeepsATeamInASharedVariable) {
    auto* tree = Make("Monster")->AddComponent<BehaviorTree>();
    ASSERT_TRUE(tree->LoadText(
        R"({"variables": [{"name": "Side", "type": "Team", "value": "Monster"}], "root": {"type": "Wait"}})",
        "Trees/Monster"));
    ASSERT_NE(tree->GetVariable<Team>("Side"), nullptr);
    EXPECT_EQ(tree->GetVariable<Team>("Side")->value, Team::Monster);
    EXPECT_TRUE(tree->SetVariableValue("Side", Team::Hero));
    EXPECT_EQ(tree->GetVariable<Team>("Side")->value, Team::Hero);

    LogCapture log;
    auto* bad = Make("Other")->AddComponent<BehaviorTree>();
    EXPECT_FALSE(bad->LoadText(
        R"({"variables": [{"name": "Side", "type": "Team", "value": "Monsters"}], "root": {"type": "Wait"}})",
        "Trees/Other"));
    ASSERT_EQ(log.Messages(LogType::Error).size(), 1u);
    EXPECT_NE(log.Messages(LogType::Error)[0].find("variables[0]"), std::string::npos)
        << log.Messages(LogType::Error)[0];
}
