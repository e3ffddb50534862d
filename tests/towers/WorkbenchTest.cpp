/*
 * Builds idle smiths and a workbench in code, steps the scene and checks which smith the bench
 * picks and what talking to him then does. The talk system comes up in SetUp, smiths come from
 * Smith and the bench from Bench, which also runs a frame. The smiths a test expects to be found
 * must therefore exist before Bench is called. What is said is observed through BarkEars on the
 * speaking object and through the talk system's own barking state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AIFixture.h"
#include "ai/Npc.h"
#include "ai/NpcBehavior.h"
#include "audio/PlayBark.h"
#include "engine/reflect/Reflect.h"
#include "engine/talk/TalkSystem.h"
#include "scripting/MachineActions.h"
#include "scripting/PushButton2D.h"
#include "towers/Workbench.h"

using namespace engine;
using namespace Gravik;

namespace {

// Hears the barks said from its object.
class BarkEars : public Behaviour, public talk::TalkListener {
public:
    std::vector<std::string> heard;
    void OnBarkBegin(Transform* speaker) override {
        heard.push_back(speaker ? speaker->sceneObject().name() : "-");
    }
};

constexpr const char* kTree = R"({"variables": [{"name": "Hero", "type": "GameObject"}],
    "root": {"type": "Wait", "duration": 100}})";
constexpr const char* kBark = "Common Barks/WB - We can't turn back now";

class WorkbenchTest : public AITest {
protected:
    void SetUp() override {
        AITest::SetUp();
        SceneObject* talk = Make("Talk");
        // The object is switched off while its component is added, so databasePath is already set
        // when the talk system wakes on the later SetActive(true).
        talk->SetActive(false);
        talk->AddComponent<talk::TalkSystem>()->databasePath =
            "Data/DialogueDatabases/GravikDialogueDatabase";
        talk->SetActive(true);
    }

    // A smith standing at `at` in two idle states: a plain one, and one that talks already.
    Npc* Smith(Vector2 at) {
        // The root stays inactive until both states, the Npc and the character child are in place,
        // so nothing starts on a half-built smith.
        SceneObject* root = Inactive("Smith", at);
        auto* plain = root->AddComponent<IdleBehavior>();
        plain->BehaviorName = "Idle";
        auto* talking = root->AddComponent<IdleBehavior>();
        talking->BehaviorName = "Chat";
        talking->Interactable = true;
        // An adapter whose Action stays null makes this state's interaction non-null yet
        // recognisable: a test can tell later whether the bench replaced it.
        talking->OnInteract = std::make_shared<MachineActionAdapter>();
        auto* npc = root->AddComponent<Npc>();
        npc->InitialBehavior = "Idle";
        Character("Smith Character", Team::Hero, at, kTree,
                  [](AIVariables& v) {
                      v.vars.Floats = {{"Speed", 2.0f}, {"HalfSpeed", 1.0f}, {"ActorSpeed", 1.0f}};
                      v.vars.Bools = {{"IsIdle", false}, {"IsActing", false}};
                  })
            ->transform()
            .SetParent(&root->transform());
        root->SetActive(true);
        return npc;
    }

    Workbench* Bench(const std::string& bark) {
        SceneObject* object = Make("Workbench");
        auto* bench = object->AddComponent<Workbench>();
        bench->Bark = bark;
        bench->BarkId = 2;
        // This frame lets the bench look for a smith, so callers can read SlaNpc as soon as Bench
        // returns.
        Step();
        return bench;
    }
};

TEST_F(WorkbenchTest, TheNearbySmithsIdleStateBarksWhenTalkedTo) {
    // The two smiths stand on either side of the limit of 5: exactly 5 is out, 4.9 is in. The far
    // one is made first, so picking by creation order would give the wrong smith.
    Npc* far = Smith({5, 0});
    Npc* near = Smith({4.9f, 0});
    Workbench* bench = Bench(kBark);
    EXPECT_FALSE(bench->IsWithinMaxDistance(*far)) << "5 is not closer than 5";
    ASSERT_EQ(bench->SlaNpc.get(), near);

    std::vector<IdleBehavior*> states = near->GetComponents<IdleBehavior>();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(states[0]->Interactable);
    EXPECT_EQ(states[0]->InteractMode, InteractMode::Always) << "Always: it re-arms after every bark";
    ASSERT_NE(states[0]->OnInteract, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<MachineActionAdapter>(states[1]->OnInteract)->Action, nullptr)
        << "a state that talks already keeps its own interaction";
    EXPECT_EQ(far->GetComponent<IdleBehavior>()->OnInteract, nullptr);

    // The bark is said from the smith's actor.
    SceneObject* speaker = near->ActorObject() ? near->ActorObject() : &near->sceneObject();
    // The ears go on the actor when there is one, because a listener on another object would not
    // show where the bark came from.
    auto* ears = speaker->AddComponent<BarkEars>();
    states[0]->OnInteract->DoAction(nullptr);
    // Comparing the whole list checks the speaker and also that exactly one bark began.
    EXPECT_EQ(ears->heard, std::vector<std::string>{speaker->name()});
    EXPECT_TRUE(talk::TalkSystem::Instance()->IsBarking(&speaker->transform()));
}

// The smith's idle state may have started before the workbench's first frame: it is started again,
// so that its button shows and barks.
TEST_F(WorkbenchTest, ASmithAlreadyStandingGetsTheButtonAtOnce) {
    Npc* smith = Smith({1, 0});
    // Running a frame before the bench exists puts the smith into his idle state while that state
    // has no interaction yet.
    Step();
    ASSERT_NE(smith->CurrentBehavior(), nullptr);
    Bench(kBark);
    EXPECT_EQ(smith->CurrentBehavior(), smith->GetComponent<IdleBehavior>());
    EXPECT_TRUE(smith->GetInteractButton().activeSelf());
    auto* button = smith->GetInteractButton().GetComponent<PushButton2D>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->OnPush, smith->GetComponent<IdleBehavior>()->OnInteract);
}

TEST_F(WorkbenchTest, ABlankBarkOrNoSmithNearbyLeavesEveryoneAlone) {
    Npc* smith = Smith({1, 0});
    // Two spaces count as blank, so even a smith at distance 1 is not taken.
    EXPECT_EQ(Bench("  ")->SlaNpc.get(), nullptr);
    EXPECT_EQ(smith->GetComponent<IdleBehavior>()->OnInteract, nullptr);
    auto* ears = smith->sceneObject().AddComponent<BarkEars>();
    PlayBark nobody;
    nobody.Bark = kBark;
    nobody.DoAction();  // no speaker: nothing is said
    PlayBark unknown;
    unknown.Bark = "Common Barks/Nothing";
    unknown.Speaker = &smith->transform();
    LogCapture log;
    unknown.DoAction();
    EXPECT_TRUE(ears->heard.empty());
    EXPECT_FALSE(talk::TalkSystem::Instance()->IsBarking(&smith->transform()));
}

}  // namespace

GRAVIK_REFLECT(BarkEars, "Test.BarkEars") {
    type.Base<Behaviour>();
}
