#pragma once
#include <string>

#include "AIFixture.h"
#include "ai/Npc.h"
#include "ai/NpcBehavior.h"
#include "engine/scene/SceneObject.h"

// Guards: an Npc over one monster character whose tree only waits, with the variables the states
// write.
class NpcTest : public AITest {
protected:
    static constexpr const char* kTree = R"({"variables": [{"name": "Hero", "type": "GameObject"}],
        "root": {"type": "Wait", "duration": 100}})";

    // An Npc whose one state is set up by `state`, over a monster character.
    template <typename State, typename Setup = void (*)(State&)>
    Gravik::Npc* Guard(
        const std::string& name, engine::Vector2 at, Setup setup = [](State&) {}) {
        engine::SceneObject* root = Inactive(name, at);
        setup(*root->AddComponent<State>());
        auto* npc = root->AddComponent<Gravik::Npc>();
        engine::SceneObject* character =
            Character(name + " Character", Gravik::Team::Monster, at, kTree, [](Gravik::AIVariables& v) {
                v.vars.Floats = {{"Speed", 2.0f}, {"HalfSpeed", 1.0f}, {"ActorSpeed", 1.0f}};
                v.vars.Bools = {{"IsIdle", false}, {"IsActing", false}};
            });
        character->transform().SetParent(&root->transform());
        root->SetActive(true);
        return npc;
    }
    // Attackable, so its health stays on the monsters' layer, where alarms are heard.
    static void AlertableIdle(Gravik::IdleBehavior& idle) {
        idle.OnAlertNextBehavior.Type = Gravik::NpcBehaviorType::SeekHero;
        idle.IsAttackable = true;
    }
};
