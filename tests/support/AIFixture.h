#pragma once
#include <string>

#include "CombatFixture.h"
#include "ai/AIVariables.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/path/Avoidance.h"
#include "engine/path/PathAgent.h"

// A fight with characters that run behaviour trees: each is an entity with a health trigger of
// radius 0.4, its tree read from text and its AI variables set before creation runs.
class AITest : public CombatTest {
protected:
    template <typename Setup = void (*)(Gravik::AIVariables&)>
    engine::SceneObject* Character(
        const std::string& name, Gravik::Team team, engine::Vector2 at, const std::string& tree,
        Setup setup = [](Gravik::AIVariables&) {}, const std::string& tag = "Monster") {
        Gravik::Health* health = MakeHealth(name, team, at, 10, tag, [&](Gravik::Health& h) {
            auto* bt = h.sceneObject().AddComponent<engine::BehaviorTree>();
            bt->restartWhenComplete = true;
            EXPECT_TRUE(bt->LoadText(tree, "Trees/" + name));
            setup(*h.sceneObject().AddComponent<Gravik::AIVariables>());
        });
        engine::SceneObject* o = &health->sceneObject();
        return o;
    }
};
