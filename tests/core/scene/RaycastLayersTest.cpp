/*
 * Checks the layer numbers, names and masks that raycasts are filtered by, first as plain values
 * and then in casts against real colliders. A list holds layer numbers while a mask has bit n set
 * for layer n, and the two forms have to agree. The value tests need no scene, so they use plain
 * TEST; the cast tests use a fixture that makes boxes of a chosen layer and depth. Hits are
 * compared by object name, in order from the nearest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/scene/Layer.h"
#include "core/scene/LayerUtility.h"
#include "core/scene/RaycastUtility2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Layers.h"

using namespace engine;
using namespace Gravik;

namespace {

TEST(LayerUtility, NamesTheWallAndLineOfSightGroups) {
    EXPECT_EQ(LayerUtility::GetWallLayers(), (std::vector<int>{14, 27}));
    EXPECT_EQ(LayerUtility::GetWallAndPitLayers(), (std::vector<int>{14, 27, 15}));
    // The bits are distinct, so adding them equals combining them with OR: 16384 + 134217728 =
    // 134234112.
    EXPECT_EQ(LayerUtility::GetWallLayerMask(), (1 << 14) + (1 << 27));
    EXPECT_EQ(LayerUtility::GetWallAndPitLayerMask(), (1 << 14) + (1 << 27) + (1 << 15));
    EXPECT_EQ(RaycastUtility2D::GetMask(LayerUtility::GetWallLayers()), LayerUtility::GetWallLayerMask());

    // The caller works on its own vector, so pushing a layer onto it must not change what the next
    // call returns.
    std::vector<int> walls = LayerUtility::GetWallLayers();
    walls.push_back(3);
    EXPECT_EQ(LayerUtility::GetWallLayers().size(), 2u);

    struct Case {
        int layer;
        bool wall, wallOrPit, ignoreLineOfSight;
    };
    // Layer 15 counts only in the test that includes pits, and layer 25 only in the line of sight
    // test. Layer 0 belongs to no group.
    const Case cases[] = {{14, true, true, false},
                          {27, true, true, false},
                          {15, false, true, false},
                          {25, false, false, true},
                          {0, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        EXPECT_EQ(LayerUtility::IsWallLayer(c.layer), c.wall);
        EXPECT_EQ(LayerUtility::IsWallOrPitLayer(c.layer), c.wallOrPit);
        EXPECT_EQ(LayerUtility::IsIgnoreLineOfSightLayer(c.layer), c.ignoreLineOfSight);
    }
}

TEST(LayerUtility, TheGameLayerNamesAreInTheEngineTable) {
    EXPECT_EQ(LayerMask::NameToLayer("StaticWall"), 14);
    EXPECT_EQ(LayerMask::LayerToName(28), "NuetralEntity");
    EXPECT_EQ(LayerMask::LayerToName(6), "");
    EXPECT_EQ(LayerMask::GetMask({"StaticWall", "DynamicWall"}), LayerUtility::GetWallLayerMask());

    const TypeInfo* layer = TypeRegistry::Find("Layer");
    ASSERT_NE(layer, nullptr);
    // There are 30 entries but the numbers go up to 31, so an entry's place in the list cannot be
    // used as its layer number.
    EXPECT_EQ(layer->Entries().size(), 30u);
    EXPECT_EQ(layer->ParseName("Blood"), 31);
}

class RaycastLayers : public EngineTest {
protected:
    // All boxes share x = y = 0 and cover -1 to 1, so only layer and z tell them apart for a ray
    // through (0.5, 0.5).
    void Wall(const std::string& name, int layer, float z = 0.0f) {
        SceneObject* object = Make(name);
        object->SetLayer(layer);
        object->transform().SetPosition({0, 0, z});
        object->AddComponent<BoxCollider2D>()->SetSize({2, 2});
    }

    // Reads the collider of each hit, so it expects hits from a successful cast and keeps their
    // order.
    static std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> names;
        for (const auto& hit : hits) names.push_back(hit.collider->sceneObject().name());
        return names;
    }
};

TEST_F(RaycastLayers, AWorldPointCastFindsTheCollidersOfTheListedLayers) {
    // The boxes are made in an order that differs from their depth, z = 1, 2, -1, 3, 0, so the
    // expected order cannot come from creation order.
    Wall("Static", 14, 1);
    Wall("Pit", 15, 2);
    Wall("Ignored", 2, -1);
    Wall("Floor", 0, 3);
    Wall("Dynamic", 27, 0);

    struct Case {
        std::vector<int> layers;
        std::vector<std::string> hits;  // nearest the camera (smallest z) first
    };
    // An empty list does not mean no layers: it finds everything except "Ignored" on layer 2,
    // which is hit only when that layer is named.
    const Case cases[] = {
        {{}, {"Dynamic", "Static", "Pit", "Floor"}},
        {LayerUtility::GetWallLayers(), {"Dynamic", "Static"}},
        {LayerUtility::GetWallAndPitLayers(), {"Dynamic", "Static", "Pit"}},
        {{2}, {"Ignored"}},
        {{5}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.layers));
        std::vector<RaycastHit2D> hits;
        EXPECT_EQ(RaycastUtility2D::WorldPointRaycastAll({0.5f, 0.5f}, hits, c.layers), !c.hits.empty());
        EXPECT_EQ(Names(hits), c.hits);

        RaycastHit2D hit;
        EXPECT_EQ(RaycastUtility2D::WorldPointRaycast({0.5f, 0.5f}, hit, c.layers), !c.hits.empty());
        // The single cast must return the first entry of the full cast, or an empty hit when the
        // list is empty.
        EXPECT_EQ(hit ? hit.collider->sceneObject().name() : "", c.hits.empty() ? "" : c.hits.front());
        if (hit) {
            EXPECT_EQ(hit.point, Vector2(0.5f, 0.5f));
        }
    }
    EXPECT_FALSE(RaycastUtility2D::WorldPointRaycast({5, 5}, LayerUtility::GetWallLayers()));
}

TEST_F(RaycastLayers, RaysThroughTheWallMasksReachAnyDistanceNearestFirst) {
    SceneObject* near = Make("NearPit");
    near->SetLayer(15);
    near->transform().SetPosition({10, 0, 0});
    near->AddComponent<BoxCollider2D>();
    SceneObject* far = Make("FarWall");
    far->SetLayer(27);
    far->transform().SetPosition({20000, 0, 0});
    far->AddComponent<BoxCollider2D>();

    // "NearPit" lies on the ray but its layer is not in the wall mask, so it does not block. The
    // far box is half a unit wide on the near side: 20000 - 0.5 = 19999.5. The tolerance is loose
    // because neighbouring floats of that size are about 0.002 apart.
    RaycastHit2D wall = Physics2D::Raycast({0, 0}, {1, 0}, Mathf::Infinity, LayerUtility::GetWallLayerMask());
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall.collider->sceneObject().name(), "FarWall");
    EXPECT_NEAR(wall.distance, 19999.5f, 1e-2f);

    // Adding the pit layer to the mask puts the nearer box in front of the far one.
    std::vector<RaycastHit2D> all =
        Physics2D::RaycastAll({0, 0}, {1, 0}, Mathf::Infinity, LayerUtility::GetWallAndPitLayerMask());
    EXPECT_EQ(Names(all), (std::vector<std::string>{"NearPit", "FarWall"}));
}

}  // namespace
