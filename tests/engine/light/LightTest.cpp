/*
 * Draws small 2D scenes and samples pixels to check what point lights, global lights, light
 * buffers and light colliders do to the picture. The fixture lays a floor of grey 128 over the
 * view, so under multiplied light a red value divided by 128 is the share of light at that spot.
 * Tests set up lights, call Frame and then read world positions through At; after a change they
 * draw again before sampling. The tilemap fixture adds a column of wall tiles and a collider that
 * takes its shapes from them.
 */
#include <gtest/gtest.h>

#include "../render/RenderTest.h"
#include "engine/base/Log.h"
#include "engine/light/Light2D.h"
#include "engine/light/LightCollider2D.h"
#include "engine/light/LightingManager.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"

using namespace engine;

namespace {

class LightTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A grey floor filling the view, so both darkening and lighting show.
        floor = MakeSprite("Floor", SolidSprite(Color32(128, 128, 128, 255), 160, 90), {0, 0, 0});
        manager = Make("Lighting")->AddComponent<LightingManager>();
        manager->pixelsPerTexel = 1;
    }

    // Inner radius and falloff keep the component's defaults, so a test that needs exact falloff
    // values sets them itself.
    PointLight2D* Point(Vector3 at, float radius, Color color = Color::white()) {
        auto* light = Make("Point")->AddComponent<PointLight2D>();
        light->transform().SetPosition(at);
        light->outerRadius = radius;
        light->color = color;
        return light;
    }

    SpriteRenderer* floor = nullptr;
    LightingManager* manager = nullptr;
};

TEST_F(LightTest, PointLightBrightensAroundItAndFadesToTheGlobalLevel) {
    auto* ambient = Make("Ambient")->AddComponent<GlobalLight2D>();
    ambient->intensity = 0.25f;
    Point({-3, 0, 0}, 2.0f);
    Frame();
    // The light sits at x = -3 with radius 2, so x = -2 is half way out and x = 0 lies a full unit
    // past its edge, where only the global light is left.
    const int centre = At(-3, 0).r, halfway = At(-2, 0).r, outside = At(0, 0).r;
    EXPECT_NEAR(centre, 128, 3);  // full light: the floor as drawn
    EXPECT_NEAR(outside, 32, 3);  // a quarter of the floor's 128
    // Only a clear step on both sides is required, roughly between 52 and 108, which leaves the
    // default falloff curve free to change.
    EXPECT_GT(halfway, outside + 20);
    EXPECT_LT(halfway, centre - 20);
}

TEST_F(LightTest, PointLightFalloffFollowsItsRadiiExponentAndScale) {
    struct Case {
        // The radii are in the light's local units and distance is in world units, so scale
        // stretches the radii but not the distance.
        float inner, outer, falloff, scale, distance, expected;
    };
    // Between the radii the expected value is ((outer - distance) / (outer - inner)) ^ falloff:
    // radii 1 and 3 at distance 2 give 0.5, and 0.25 with exponent 2. Scale 2 turns the radii into
    // 2 and 6, so distance 4 is half way again. An inner radius beyond the outer one gives a hard
    // edge, full at 2.9 and dark at 3.
    const Case cases[] = {
        {1, 3, 1, 1, 0, 1},     {1, 3, 1, 1, 1, 1},    {1, 3, 1, 1, 2, 0.5f}, {1, 3, 1, 1, 3, 0},
        {1, 3, 2, 1, 2, 0.25f}, {1, 3, 1, 2, 4, 0.5f}, {5, 3, 1, 1, 2.9f, 1}, {5, 3, 1, 1, 3, 0},
    };
    // One light serves all cases, so Attenuation has to follow the current fields and scale, not
    // values kept from creation.
    PointLight2D* light = Point({0, 0, 0}, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "inner " << c.inner << " outer " << c.outer << " falloff "
                                          << c.falloff << " scale " << c.scale << " at " << c.distance);
        light->innerRadius = c.inner;
        light->outerRadius = c.outer;
        light->falloff = c.falloff;
        light->transform().SetLocalScale({c.scale, c.scale, 1});
        EXPECT_NEAR(light->Attenuation(c.distance), c.expected, 1e-5f);
    }
}

TEST_F(LightTest, GlobalLightDarkensAndTints) {
    auto* ambient = Make("Ambient")->AddComponent<GlobalLight2D>();
    ambient->color = Color(1.0f, 0.5f, 0.0f, 1.0f);
    ambient->intensity = 0.5f;
    Frame();
    const Color32 c = At(1, 1);
    // Each channel is floor times colour times intensity: 128 x 1 x 0.5 = 64 for red, 128 x 0.5 x
    // 0.5 = 32 for green.
    EXPECT_NEAR(c.r, 64, 2);
    EXPECT_NEAR(c.g, 32, 2);
    EXPECT_NEAR(c.b, 0, 1);
    // The alpha of a light scales it, as fades of lights expect.
    ambient->color.a = 0.5f;
    Frame();
    EXPECT_NEAR(At(1, 1).r, 32, 2);
}

TEST_F(LightTest, WithoutCameraSettingsNothingIsLit) {
    Make("Ambient")->AddComponent<GlobalLight2D>()->intensity = 0.1f;
    Frame();
    // Shows that the light works first (128 x 0.1 is about 13); otherwise the 128 expected below
    // could also come from lighting that never ran.
    ASSERT_LT(At(0, 0).r, 20);
    manager->SetCameraSettings({});
    Frame();
    EXPECT_EQ(At(0, 0).r, 128);
    // An entry for another view than the main camera does not light the main camera either.
    manager->SetCameraSettings({{1, {LightBufferSettings{}}}});
    Frame();
    EXPECT_EQ(At(0, 0).r, 128);
}

TEST_F(LightTest, BuffersDrawOnlyTheirOwnLightsAndAnEmptyBufferIsSkipped) {
    auto* dim = Make("Ambient")->AddComponent<GlobalLight2D>();
    dim->intensity = 0.5f;
    dim->buffer = 1;
    // Both buffers multiply onto the picture. If the empty buffer 0 were multiplied in as black,
    // the pixel would be 0 and not 64.
    manager->SetCameraSettings({{0, {{0, true, BlendMode::Multiply}, {1, true, BlendMode::Multiply}}}});
    Frame();
    EXPECT_NEAR(At(0, 0).r, 64, 2);  // buffer 0 holds no light and leaves the picture alone
    manager->SetCameraSettings({{0, {{0, true, BlendMode::Multiply}, {1, false, BlendMode::Multiply}}}});
    Frame();
    EXPECT_EQ(At(0, 0).r, 128);
}

TEST_F(LightTest, SwitchedOffLightsAndLightsOfInactiveObjectsGiveNoLight) {
    Make("Ambient")->AddComponent<GlobalLight2D>()->intensity = 0.2f;
    auto* a = Point({-3, 0, 0}, 1.5f);
    auto* b = Point({3, 0, 0}, 1.5f);
    Frame();
    ASSERT_GT(At(-3, 0).r, 100);
    ASSERT_GT(At(3, 0).r, 100);
    a->SetEnabled(false);
    b->sceneObject().SetActive(false);
    Frame();
    // Back to the global level alone, 128 x 0.2 = 25.6, whether the component or its whole object
    // was switched off.
    EXPECT_NEAR(At(-3, 0).r, 26, 2);
    EXPECT_NEAR(At(3, 0).r, 26, 2);
}

TEST_F(LightTest, LightCollidersCastShadowsAndLightReturnsWhenTheyAreOff) {
    Point({-4, 0, 0}, 10.0f);
    auto* wall = Make("Wall")->AddComponent<BoxLightCollider2D>();
    wall->transform().SetPosition({-1, 0, 0});
    // The wall covers x from -1.3 to -0.7 and y from -1.5 to 1.5. The ray from the light to (1, 3)
    // is at y = 1.62 when it reaches x = -1.3 and just clears the top, so a taller wall would
    // darken that sample too.
    wall->size = Vector2(0.6f, 3.0f);
    Frame();
    const int beside = At(1, 3).r;    // past the wall's end, in the open
    const int behind = At(1, 0).r;    // as far away, straight behind the wall
    const int face = At(-1.3f, 0).r;  // the lit side of the wall
    EXPECT_GT(beside, 40);
    EXPECT_LT(behind, 3);
    EXPECT_GT(face, 40);
    wall->SetEnabled(false);
    Frame();
    EXPECT_GT(At(1, 0).r, 50);
}

class WallTile : public TileAsset {
public:
    void GetTileData(const Vector3Int&, const TilemapView&, TileData& data) override {
        data.colliderType = TileColliderType::Grid;
    }
};

// A light at the origin with a wall of tiles one cell to its right, x in [1, 2), y in [-3, 3).
class TilemapLightTest : public LightTest {
protected:
    void SetUp() override {
        LightTest::SetUp();
        SceneObject* root = Make("Tilemap");
        root->AddComponent<Grid>();
        SceneObject* walls = Make("WallsAndProps", &root->transform());
        map = walls->AddComponent<Tilemap>();
        // The tiles go in before the collider is added, because the collider does not follow tile
        // changes by itself; tiles placed later would need a Rebuild or a re-enable to count.
        for (int y = -3; y < 3; ++y) map->SetTile({1, y, 0}, &wall);
        collider = walls->AddComponent<TilemapLightCollider2D>();
        Point({0, 0, 0}, 5.0f);
    }
    Tilemap* map = nullptr;
    TilemapLightCollider2D* collider = nullptr;
    WallTile wall;
};

TEST_F(TilemapLightTest, WallTilesShadowAndARebuildFollowsRemovedTiles) {
    Frame();
    EXPECT_EQ(collider->blockingCellCount(), 6);
    EXPECT_LT(At(3, 0.5f).r, 3);    // behind the wall
    EXPECT_GT(At(-2, 0.5f).r, 40);  // the open side, as far away
    for (int y = -3; y < 3; ++y) map->SetTile({1, y, 0}, nullptr);
    Frame();
    EXPECT_LT(At(3, 0.5f).r, 3) << "the shapes change on a rebuild, not on every tile change";
    collider->Rebuild();
    Frame();
    EXPECT_EQ(collider->blockingCellCount(), 0);
    EXPECT_GT(At(3, 0.5f).r, 40);
}

TEST_F(TilemapLightTest, ADisabledColliderBlocksNothingAndReadsTheTilesWhenEnabled) {
    collider->SetEnabled(false);
    map->SetTile({1, 3, 0}, &wall);
    Frame();
    EXPECT_GT(At(3, 0.5f).r, 40);
    collider->SetEnabled(true);
    Frame();
    // The six tiles from SetUp plus the one placed at y = 3 while the collider was off.
    EXPECT_EQ(collider->blockingCellCount(), 7);
    EXPECT_LT(At(3, 0.5f).r, 3);
}

TEST_F(LightTest, ATilemapLightColliderWithoutATilemapSaysSoOnceAndBlocksNothing) {
    LogCapture log;
    auto* collider = Make("Stray")->AddComponent<TilemapLightCollider2D>();
    // Rebuild and the frame below give the collider further chances to complain, so a count of one
    // shows that the error is not repeated.
    collider->Rebuild();
    Point({0, 0, 0}, 3.0f);
    Frame();
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "'Stray'"));
    EXPECT_GT(At(1, 0).r, 40);
}

}  // namespace
