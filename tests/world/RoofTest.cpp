#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/light/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "shared/Entity.h"
#include "shared/EntityManager.h"
#include "shared/RegisterEntityComponent.h"
#include "world/PlainTiles.h"
#include "world/Roof.h"

using namespace engine;
using namespace Gravik;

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

    // A point light at the position, registered in the entity registry unless told otherwise.
    SceneObject* Light(const std::string& name, Vector3 at, Transform* parent = nullptr,
                       bool registered = true) {
        SceneObject* o = Make(name, parent);
        o->transform().SetPosition(at);
        auto* light = o->AddComponent<PointLight2D>();
        if (registered) EntityManager::Register(light);
        return o;
    }
    static std::vector<std::string> Names(const std::vector<Handle<SceneObject>>& objects) {
        std::vector<std::string> names;
        for (const auto& o : objects) names.push_back(o ? o->name() : "(destroyed)");
        std::sort(names.begin(), names.end());
        return names;
    }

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

TEST_F(RoofTest, LightsOnTheBuildingAreSortedIntoInteriorAndExteriorAtStart) {
    Light("Inside", {1, 1, 5});
    SceneObject* exteriorRoot = Make(Roof::buildingExteriorLightsRoot);
    Light("Porch", {3, 3, -40}, &exteriorRoot->transform());
    // Each cell's box is centred on its integer coordinates: x -0.4 is on cell 0's box, while
    // x 4.6, inside cell 4, is past its box.
    Light("Edge", {-0.4f, 2, 0});
    Light("Beyond", {4.6f, 2, 0});
    Light("Unregistered", {1, 2, 0}, nullptr, false);
    SceneObject* hero = Make("Hero");
    hero->SetTag("Player");
    Light("HeroLight", {2, 2, 0}, &hero->transform());
    hero->AddComponent<Entity>();
    SceneObject* lamp = Make("Lamp");
    Light("LampLight", {2, 1, 0}, &lamp->transform());
    lamp->AddComponent<Entity>();
    // Registered the way scenes do it, and standing on the roof's extra picture only.
    SceneObject* sign = Light("Sign", {8, 8, 0}, nullptr, false);
    sign->AddComponent<SpriteRenderer>();
    roof->SpriteRenderers = {Handle<SpriteRenderer>(sign->GetComponent<SpriteRenderer>())};
    sign->SetActive(false);
    sign->AddComponent<RegisterEntityComponent>()->Components = {
        Handle<Component>(sign->GetComponent<PointLight2D>())};
    sign->SetActive(true);

    Step();
    EXPECT_EQ(Names(roof->InteriorLights()), (std::vector<std::string>{"Edge", "Inside", "Lamp", "Sign"}));
    EXPECT_EQ(Names(roof->ExteriorLights()), std::vector<std::string>{"Porch"});
    // Shown: the interior is dark, the outside lit.
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_TRUE(SceneObject::Find("Porch")->activeSelf());
    EXPECT_TRUE(hero->activeSelf());

    roof->HideRoofNow();
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_FALSE(exteriorRoot->transform().GetChild(0)->sceneObject().activeSelf());
}

TEST_F(RoofTest, AFadeSwitchesTheGoingLightsAtOnceAndTheComingOnesAfterIt) {
    SetFrameDelta(0.01f);
    SceneObject* inside = Light("Inside", {1, 1, 0});
    SceneObject* exteriorRoot = Make(Roof::buildingExteriorLightsRoot);
    SceneObject* porch = Light("Porch", {3, 3, 0}, &exteriorRoot->transform());
    roof->StartNotVisible = true;
    Step();
    // Started hidden: transparent at once, the interior lit and the outside dark.
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_TRUE(inside->activeSelf());
    EXPECT_FALSE(porch->activeSelf());

    roof->ShowRoof();
    EXPECT_FALSE(inside->activeSelf());
    EXPECT_FALSE(porch->activeSelf());
    StepSeconds(0.35f);
    EXPECT_TRUE(porch->activeSelf());

    // A destroyed light leaves the list at the next switch.
    Object::Destroy(inside);
    Step();
    roof->HideRoofNow();
    EXPECT_TRUE(roof->InteriorLights().empty());
    EXPECT_FALSE(porch->activeSelf());
}

}  // namespace
