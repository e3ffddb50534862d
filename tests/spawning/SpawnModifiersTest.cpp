#include <gtest/gtest.h>

#include "AIFixture.h"
#include "spawning/SpawnModifiers.h"

using namespace engine;
using namespace Gravik;

namespace {

constexpr const char* kTree = R"({"variables": [{"name": "Speed", "type": "Float"},
    {"name": "HalfSpeed", "type": "Float"}, {"name": "Aggro", "type": "Float"}],
    "root": {"type": "Wait", "duration": 100}})";

class SpawnModifiersTest : public AITest {
protected:
    AIVariables* Monster() {
        SceneObject* o = Character("Slime", Team::Monster, {0, 0}, kTree, [](AIVariables& v) {
            v.vars.Floats = {{"Speed", 4.0f}, {"HalfSpeed", 2.0f}, {"Aggro", 9.0f}};
        });
        Step();
        return o->GetComponent<AIVariables>();
    }
};

// Lent again and again, a pooled monster always gets the modified value from its own default and
// its own back when it leaves: nothing compounds.
TEST_F(SpawnModifiersTest, AggroAndSpeedAreSetFromTheMonstersOwnDefaultsAndComeBack) {
    AIVariables* vars = Monster();
    auto* aggro = Make("Aggro")->AddComponent<ModifySpawnAggro>();
    aggro->Aggro = 1.0f;
    auto* speed = Make("Speed")->AddComponent<ModifySpawnMovementSpeed>();
    speed->MovementSpeedFactor = 1.5f;
    for (int lend = 0; lend < 3; ++lend) {
        aggro->Modify(vars->sceneObject());
        speed->Modify(vars->sceneObject());
        EXPECT_FLOAT_EQ(vars->GetFloat("Aggro"), 1.0f);
        EXPECT_FLOAT_EQ(vars->GetFloat("Speed"), 6.0f);
        EXPECT_FLOAT_EQ(vars->GetFloat("HalfSpeed"), 3.0f);
        aggro->Unmodify(vars->sceneObject());
        speed->Unmodify(vars->sceneObject());
        EXPECT_FLOAT_EQ(vars->GetFloat("Aggro"), 9.0f);
        EXPECT_FLOAT_EQ(vars->GetFloat("Speed"), 4.0f);
    }
    // A monster without AI variables is left alone.
    SceneObject* crate = Make("Crate");
    aggro->Modify(*crate);
    speed->Unmodify(*crate);
}

}  // namespace
