#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "world/PlainTiles.h"
#include "world/Roof.h"

using namespace engine;

namespace {

// A building: two rows of wall under two rows of roof, and one more wall cell above the roof.
//   ..W..  y 4
//   RRRRR
//   RRRRR
//   WWWWW
//   WWWWW  y 0
class RoofTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        buildingWall = AddMap("BuildingWall");
        buildingRoof = AddMap("BuildingRoof");
        AddMap("WallsAndProps");  // not a building map
        auto* wall = NewTile<SimpleTile>("Wall");
        auto* roofTile = NewTile<SimpleTile>("Roof");
        const std::vector<std::string> rows = {"..W..", "RRRRR", "RRRRR", "WWWWW", "WWWWW"};
        Paint(*buildingWall, rows, 'W', wall, 4);
        Paint(*buildingRoof, rows, 'R', roofTile, 4);
        token = Roof::OnVisibilityChanged().Add([this](bool visible) { events.push_back(visible); });
        SceneObject* o = Make("Roof");
        o->transform().SetPosition({2.5f, 0.5f, 0});  // on the wall's bottom row
        roof = o->AddComponent<Roof>();
    }
    void TearDown() override {
        Roof::OnVisibilityChanged().Remove(token);
        LevelFixture::TearDown();
    }
    float Alpha() { return buildingRoof->GetColor({2, 2, 0}).a; }

    Tilemap* buildingWall = nullptr;
    Tilemap* buildingRoof = nullptr;
    Roof* roof = nullptr;
    EventToken token;
    std::vector<bool> events;
};

TEST_F(RoofTest, FloodFillClimbsFromWallsOntoTheRoofButNotFromTheRoofIntoAWall) {
    Step();
    const auto& cells = roof->Positions();
    EXPECT_EQ(cells.size(), 20u);
    EXPECT_EQ(cells.front(), Vector3Int(2, 0, 0));
    EXPECT_EQ(std::count(cells.begin(), cells.end(), Vector3Int(2, 4, 0)), 0);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), Vector3Int(4, 3, 0)), 1);
    EXPECT_EQ(roof->BuildingTilemaps(), (std::vector<Tilemap*>{buildingWall, buildingRoof}));
    EXPECT_EQ(events, std::vector<bool>{true});  // the forced start state
}

TEST_F(RoofTest, ShowingDuringTheHideFadeReversesIt) {
    SetFrameDelta(0.01f);
    Step();
    roof->HideRoof();
    StepSeconds(0.15f);
    EXPECT_TRUE(roof->IsFading());
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), 1.0f);
    roof->ShowRoof();
    // Back the way it came: 0.15 s, not a new 0.3 s fade.
    StepSeconds(0.17f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(buildingWall->GetColor({0, 0, 0}).r, 1.0f);
    roof->HideRoof();
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(buildingWall->GetColor({4, 1, 0}).r > 0.0f);
    EXPECT_FLOAT_EQ(buildingWall->GetColor({2, 4, 0}).a, 1.0f);  // not the building's cell
    EXPECT_EQ(events, (std::vector<bool>{true, false, true, false}));
}

TEST_F(RoofTest, RepeatsAreIgnoredUnlessForced) {
    Step();
    events.clear();
    roof->HideRoofNow();
    roof->HideRoofNow();
    roof->HideRoof();
    EXPECT_EQ(events, std::vector<bool>{false});
    roof->SetRoofVisibility(false, true, true);
    EXPECT_EQ(events, (std::vector<bool>{false, false}));
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(RoofTest, BeforeStartOnlyTheWantedStartStateIsKept) {
    roof->HideRoof();
    EXPECT_TRUE(roof->StartNotVisible);
    EXPECT_FALSE(roof->Visible());
    EXPECT_TRUE(events.empty());
    Step();
    // Starting hidden is drawn transparent at once and said once.
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(roof->IsFading());
    EXPECT_EQ(events, std::vector<bool>{false});
}

TEST_F(RoofTest, ARoofWithoutBuildingMapsStillChangesState) {
    Object::DestroyImmediate(&buildingWall->sceneObject());
    Object::DestroyImmediate(&buildingRoof->sceneObject());
    Step();
    EXPECT_TRUE(roof->Positions().empty());
    roof->HideRoofNow();
    EXPECT_FALSE(roof->Visible());
    EXPECT_EQ(events, std::vector<bool>{false});
}

}  // namespace
