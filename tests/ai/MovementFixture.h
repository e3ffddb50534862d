#pragma once
#include <string>
#include <vector>

#include "InputAppFixture.h"
#include "ai/AStarTag.h"
#include "ai/GridMovement.h"
#include "engine/path/GridGraph.h"
#include "engine/path/PathSystem.h"
#include "engine/scene/Transform.h"

namespace Gravik {

// A hero with a grid mover on a 10 x 10 graph whose node (x, y) stands at the position (x, y), and a
// record of the mover's events.
class MovementTest : public InputAppTest {
protected:
    void SetUp() override {
        InputAppTest::SetUp();
        paths = Make("Pathfinding")->AddComponent<engine::PathSystem>();
        graph = &paths->AddGridGraph();
        graph->center = engine::Vector3(4.5f, 4.5f, 0);
        graph->SetDimensions(10, 10, 1.0f);
        hero = Make("Hero");
        hero->transform().SetPosition(engine::Vector3(3, 5, 0));
    }
    GridMovement* AddMover() {
        mover = hero->AddComponent<GridMovement>();
        mover->Speed = 5;
        mover->DashSpeed = 20;
        mover->DashLength = 2;
        mover->DashCooldown = 1;
        mover->Moved.Add([this](engine::Vector2, engine::Vector2) { events += 'M'; });
        mover->DashStarted.Add([this](engine::Vector2, engine::Vector2) { events += 'S'; });
        mover->DashEnded.Add([this](engine::Vector2 d, engine::Vector2) {
            events += 'E';
            EXPECT_EQ(d, engine::Vector2(0, 0));
        });
        mover->DashRecharged.Add([this] { events += 'R'; });
        return mover;
    }
    void Block(int x, int y) {
        graph->GetNode(x, y)->walkable = false;
        graph->RecalculateConnections();
    }
    void TagNode(int x, int y, AStarTag tag) { graph->GetNode(x, y)->tag = static_cast<uint8_t>(tag); }
    engine::Vector3 At() const { return hero->transform().position(); }
    // Frames until the mover stands still with nothing queued (at most two seconds).
    void Settle() {
        for (int i = 0; i < 120 && (mover->IsMoving || !mover->queuedMoved.empty()); ++i) Step();
    }

    engine::PathSystem* paths = nullptr;
    engine::GridGraph* graph = nullptr;
    engine::SceneObject* hero = nullptr;
    GridMovement* mover = nullptr;
    std::string events;
};

}  // namespace Gravik
