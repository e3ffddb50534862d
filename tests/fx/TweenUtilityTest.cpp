#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "fx/TweenUtility.h"

using namespace engine;
using namespace Gravik;

namespace {

class TweenUtilityTest : public EngineTest {
protected:
    // A loot-like object: a sprite on a layer of its own, and a child with a sprite and a sorting group.
    SceneObject* Flyer() {
        SceneObject* root = Make("Scrap");
        root->SetLayer(17);
        auto* sprite = root->AddComponent<SpriteRenderer>();
        sprite->sortingLayerName = "Pickups";
        sprite->sortingOrder = 4;
        SceneObject* child = Make("Glow", &root->transform());
        child->SetLayer(18);
        child->AddComponent<SpriteRenderer>()->sortingOrder = 7;
        child->AddComponent<SortingGroup>()->sortingOrder = 2;
        return root;
    }
    static std::vector<std::string> Drawn(SceneObject& object) {
        std::vector<std::string> out;
        for (auto* s : object.GetComponentsInChildren<SpriteRenderer>())
            out.push_back(s->sortingLayerName + "/" + std::to_string(s->sortingOrder));
        for (auto* g : object.GetComponentsInChildren<SortingGroup>())
            out.push_back(g->sortingLayerName + "/" + std::to_string(g->sortingOrder));
        return out;
    }
    static std::vector<int> Layers(SceneObject& object) {
        return {object.layer(), object.transform().GetChild(0)->sceneObject().layer()};
    }
};

// Invisible through its delay, at the top 0.25 s later (onFalling then), landed at 0.5 s at scale 1;
// in flight on the flight layers, after landing on "Entities" at its own orders whatever sorting
// layer it had, its physics layers back.
TEST_F(TweenUtilityTest, ADropArcsAboveEverythingAndLandsOnTheEntitiesLayer) {
    SetFrameDelta(0.01f);
    SceneObject* scrap = Flyer();
    scrap->transform().SetPosition({0, 0, 0});
    std::vector<std::string> events;
    TweenUtility::PlayDropAnimation(
        *scrap, {2, 1, 0}, 0.3f, [&](SceneObject&) { events.push_back("landed"); },
        [&](SceneObject& o) {
            events.push_back("falling at y " + std::to_string(o.transform().position().y));
        });
    StepSeconds(0.29f);
    EXPECT_EQ(scrap->transform().localScale(), Vector3(0, 0, 0));
    EXPECT_EQ(Layers(*scrap), (std::vector<int>{17, 18}));
    StepSeconds(0.1f);
    EXPECT_EQ(Layers(*scrap), (std::vector<int>{0, 0}));
    EXPECT_EQ(Drawn(*scrap),
              (std::vector<std::string>{"Foreground/1100", "Foreground/1100", "Foreground/1100"}));
    StepSeconds(0.17f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "falling at y " + std::to_string(2.5f));  // (0 + 1) / 2 + 2
    StepSeconds(0.3f);
    EXPECT_EQ(events.back(), "landed");
    EXPECT_NEAR(Vector3::Distance(scrap->transform().position(), {2, 1, 0}), 0.0f, 1e-4f);
    EXPECT_NEAR(scrap->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(Layers(*scrap), (std::vector<int>{17, 18}));
    EXPECT_EQ(Drawn(*scrap), (std::vector<std::string>{"Entities/4", "Entities/7", "Entities/2"}));
}

// A second flight over a running one kills it without its onComplete and gives back the object's
// own layers and orders, not the flight's.
TEST_F(TweenUtilityTest, AFlightOverARunningOneKeepsTheFirstOriginals) {
    SetFrameDelta(0.01f);
    SceneObject* scrap = Flyer();
    int firstLanded = 0, secondLanded = 0;
    TweenUtility::PlayDropAnimation(*scrap, {1, 0, 0}, 0, [&](SceneObject&) { ++firstLanded; });
    StepSeconds(0.2f);
    ASSERT_EQ(Layers(*scrap), (std::vector<int>{0, 0}));
    TweenUtility::PlayDropAnimation(*scrap, {3, 0, 0}, 0.1f, [&](SceneObject&) { ++secondLanded; });
    StepSeconds(1.0f);
    EXPECT_EQ(firstLanded, 0);
    EXPECT_EQ(secondLanded, 1);
    EXPECT_EQ(Layers(*scrap), (std::vector<int>{17, 18}));
    EXPECT_EQ(Drawn(*scrap), (std::vector<std::string>{"Entities/4", "Entities/7", "Entities/2"}));

    // Drops of their own (as loot is thrown, 0.15 s apart) each land; a destroyed one never completes.
    std::vector<SceneObject*> items;
    int landed = 0;
    for (int i = 0; i < 4; ++i) {
        items.push_back(Flyer());
        TweenUtility::PlayDropAnimation(*items.back(), {float(i), 2, 0}, 0.15f * i,
                                        [&](SceneObject&) { ++landed; });
    }
    StepSeconds(0.3f);
    Object::Destroy(items[3]);
    StepSeconds(1.0f);
    EXPECT_EQ(landed, 3);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Distance 6 at speed 3 takes 2 s; the top is the middle height plus 6 x heightPerDistance; the
// shadow reaches the end's y after 1.4 s.
TEST_F(TweenUtilityTest, AJumpTakesDistanceOverSpeedWithItsShadowOnTheGround) {
    SetFrameDelta(0.01f);
    SceneObject* boss = Make("Boss");
    SceneObject* shadow = Make("Shadow");
    shadow->transform().SetPosition({0, -1, 0});
    bool landed = false;
    float topY = 0;
    TweenUtility::PlayJumpAnimation(
        *boss, *shadow, {6, 0, 0}, 0, 0.5f, 3, 0.4f, Ease::OutQuad, [&](SceneObject&) { landed = true; },
        [&](SceneObject& o) { topY = o.transform().position().y; });
    StepSeconds(1.005f);
    EXPECT_NEAR(topY, 3.0f, 1e-4f);
    EXPECT_NEAR(shadow->transform().localScale().x, 0.4f, 0.02f);
    StepSeconds(0.3f);
    EXPECT_LT(shadow->transform().position().y, -0.001f);
    StepSeconds(0.1f);
    EXPECT_NEAR(shadow->transform().position().y, 0.0f, 1e-4f);
    EXPECT_FALSE(landed);
    StepSeconds(0.6f);
    EXPECT_TRUE(landed);
    EXPECT_NEAR(boss->transform().position().x, 6.0f, 1e-4f);
    EXPECT_NEAR(shadow->transform().localScale().x, 1.0f, 1e-4f);
}

}  // namespace
