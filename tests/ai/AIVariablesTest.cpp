/*
 * Checks that AIVariables keeps its table and the behaviour tree's variables in step, and that
 * values return to their template after misses, a timer or a deactivation. Each test builds its
 * own object; those with a tree call Monster first, because the fixture's pointers are null until
 * then.
 */
#include <gtest/gtest.h>

#include "AIFixture.h"
#include "ai/AIVariables.h"
#include "combat/Damage.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace Gravik;

namespace {

// Buffer is not declared here, so it exists only in the AIVariables table. The single long Wait
// keeps the tree from touching the variables itself.
constexpr const char* kTree = R"({"variables": [
    {"name": "Hero", "type": "GameObject"}, {"name": "Speed", "type": "Float"},
    {"name": "HalfSpeed", "type": "Float"}, {"name": "Range", "type": "Float"}],
    "root": {"type": "Wait", "duration": 100}})";

class AIVariablesTest : public AITest {
protected:
    SceneObject* Monster() {
        SceneObject* o = Character("Slime", Team::Monster, {0, 0}, kTree, [](AIVariables& v) {
            v.vars.Floats = {{"Speed", 3.0f}, {"HalfSpeed", 1.5f}, {"Range", 2.0f}, {"Buffer", 1.0f}};
        });
        // Added before the Step, so the attack is already in place when the monster runs its first
        // frame.
        damage = Make("Bite", &o->transform())->AddComponent<Damage>();
        Step();
        vars = o->GetComponent<AIVariables>();
        tree = o->GetComponent<BehaviorTree>();
        return o;
    }
    float TreeFloat(const char* name) { return tree->GetVariable<float>(name)->value; }
    Damage* damage = nullptr;
    AIVariables* vars = nullptr;
    BehaviorTree* tree = nullptr;
};

TEST_F(AIVariablesTest, ValuesAreMirroredIntoTheTreeAndSpeedSetsItsHalf) {
    Monster();
    EXPECT_FLOAT_EQ(TreeFloat("Speed"), 3.0f) << "the template's values reach the tree at the first frame";
    // One write has to show in three more places: HalfSpeed becomes 4 / 2 = 2 in the table, and
    // both values reach the tree.
    vars->SetSharedVariableValue("Speed", 4.0f);
    EXPECT_FLOAT_EQ(vars->GetFloat("HalfSpeed"), 2.0f);
    EXPECT_FLOAT_EQ(TreeFloat("Speed"), 4.0f);
    EXPECT_FLOAT_EQ(TreeFloat("HalfSpeed"), 2.0f);
    // A name the tree does not declare is kept for code.
    vars->SetSharedVariableValue("IsIdle", true);
    EXPECT_TRUE(vars->GetBool("IsIdle"));
    // "Start" reads the template's value, whatever was stored under the longer name.
    vars->SetSharedVariableValue("StartSpeed", 9.0f);
    EXPECT_FLOAT_EQ(vars->GetFloat("StartSpeed"), 3.0f);
}

// Range 2, Buffer 1 and an own radius of 0.4: each miss takes 0.3 off until the next would fall
// below the buffer, which restores the default; a hit restores it at once.
TEST_F(AIVariablesTest, MissesShortenTheRangeDownToTheBufferAndHitsRestoreIt) {
    Monster();
    // From 2.0 three misses lead to 1.1; a fourth would give 0.8, below the buffer of 1, so the
    // range jumps back to 2.0.
    for (float expected : {1.7f, 1.4f, 1.1f, 2.0f}) {
        damage->AttackHit.Invoke(false);
        EXPECT_NEAR(vars->GetFloat("Range"), expected, 1e-4f);
        EXPECT_NEAR(TreeFloat("Range"), expected, 1e-4f);
    }
    // The loop ended on the default, so a miss first brings the range to 1.7 and gives the hit
    // something to restore.
    damage->AttackHit.Invoke(false);
    damage->AttackHit.Invoke(true);
    EXPECT_FLOAT_EQ(vars->GetFloat("Range"), 2.0f);
}

TEST_F(AIVariablesTest, TheRangeReturnsThreeSecondsAfterTheLastAttackUnlessOneStartsAgain) {
    Monster();
    damage->AttackHit.Invoke(false);
    vars->RestartResetRangeTimer();
    StepSeconds(2.0f);
    vars->StopResetRangeTimer();  // a new attack began
    // Four seconds have now passed since the timer was started, so a range still at 1.7 shows that
    // the stop cancelled it.
    StepSeconds(2.0f);
    EXPECT_NEAR(vars->GetFloat("Range"), 1.7f, 1e-4f);
    vars->RestartResetRangeTimer();
    StepSeconds(3.1f);
    EXPECT_FLOAT_EQ(vars->GetFloat("Range"), 2.0f);
}

TEST_F(AIVariablesTest, DisablingRestoresTheTemplateValuesInTableAndTree) {
    SceneObject* o = Monster();
    // This also lowers HalfSpeed to 0.5, which is why the tree's 1.5 below proves a restore. No
    // Step follows the reactivation, so the values must be back at once.
    vars->SetSharedVariableValue("Speed", 1.0f);
    vars->SetSharedVariableValue("Aggro", 7.0f);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_FLOAT_EQ(vars->GetFloat("Speed"), 3.0f);
    EXPECT_FLOAT_EQ(TreeFloat("HalfSpeed"), 1.5f);
    LogCapture log;
    EXPECT_FALSE(vars->GetVariableValue("Aggro").has_value())
        << "set after creation, so not a template value";
}

// A name the template lacks is one warning naming the object and the name, however often read.
TEST_F(AIVariablesTest, AMissingNameIsReportedOnceWithTheObjectAndTheName) {
    Monster();
    // Opened after Monster, so that nothing logged during the setup is counted.
    LogCapture log;
    // The first read returns the caller's fallback and logs the warning; the second must stay
    // silent for the count to remain 1.
    EXPECT_FLOAT_EQ(vars->GetFloat("PatrolAggro", -1.0f), -1.0f);
    vars->GetFloat("PatrolAggro");
    ASSERT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "\"Slime\" holds no AI variable \"PatrolAggro\""));
}

TEST_F(AIVariablesTest, WithoutATreeNothingIsSetAndSeekingIsIgnored) {
    // Created inactive so that the table is filled before the component first wakes.
    SceneObject* o = Inactive("Rock", {0, 0});
    auto* v = o->AddComponent<AIVariables>();
    v->vars.Floats = {{"Speed", 2.0f}};
    o->SetActive(true);
    Step();
    v->SetSharedVariableValue("Speed", 5.0f);
    // Passes simply by returning, as there is no tree to hold a target.
    v->SetSeekTarget(nullptr);
    EXPECT_FLOAT_EQ(v->GetFloat("Speed"), 2.0f);
}

}  // namespace
