/*
 * Checks how trees share their swaying and how a group of trees sizes its sprites. Up to ten trees
 * keep a tween of their own, while the rest drop theirs and take over the rotation of one of those
 * tops. Template() tells the two kinds apart, being null for a tree that sways by itself. The
 * tests make their trees, step the engine once and only then look, since the roles are settled
 * during that step. TreeGroup, by contrast, is ready as soon as its object is switched on.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "EngineTest.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/tween/SceneTween.h"
#include "world/Trees.h"

using namespace engine;
using namespace Gravik;

namespace {

class TreesTest : public EngineTest {
protected:
    // A tree: its top with one sway tween on a child object of its own.
    AnimateTrees* Tree() {
        SceneObject* tree = Make("Tree");
        SceneObject* top = Make("Top", &tree->transform());
        SceneObject* sway = Make("Sway", &tree->transform());
        sway->SetActive(false);  // set up before the tween builds itself on enable
        auto* tween = sway->AddComponent<SceneTween>();
        tween->kind = SceneTween::Kind::RotateZ;
        tween->targetObject = top;
        tween->endValue = Vector3(8, 0, 0);
        // Enabling the object must not start the tween; that is left to AnimateTrees, which gets
        // it through Tweens below.
        tween->playOnEnable = false;
        sway->SetActive(true);
        auto* animate = tree->AddComponent<AnimateTrees>();
        animate->TopSprite = &top->transform();
        animate->Tweens = {tween};
        return animate;
    }
};

TEST_F(TreesTest, AtMostTenTreesSwayOnTheirOwnAndTheRestCopyThem) {
    std::vector<AnimateTrees*> trees;
    for (int i = 0; i < 25; ++i) trees.push_back(Tree());
    Step();
    int copying = 0;
    // Gathers the distinct tops being copied; their name shows that Template() is the turning
    // sprite and not the tree's root.
    std::set<Transform*> tops;
    for (AnimateTrees* tree : trees) {
        if (!tree->Template()) continue;
        ++copying;
        tops.insert(tree->Template());
    }
    EXPECT_EQ(AnimateTrees::TemplateCount(), 10);
    EXPECT_EQ(copying, 15);
    for (Transform* top : tops) EXPECT_EQ(top->name(), "Top");
    // The copies' tweens are looked at one step later. Their entries stay in Tweens, so front() is
    // still valid there and compares equal to null.
    Step();
    for (AnimateTrees* tree : trees) {
        if (tree->Template()) {
            EXPECT_TRUE(tree->Tweens.front() == nullptr);  // the copies' tweens are gone
        }
    }

    // After the longest start delay every animated top has turned, and each copy matches its own.
    StepSeconds(2.0f);
    for (AnimateTrees* tree : trees) {
        if (!tree->Template()) {
            EXPECT_NE(tree->TopSprite->localRotation(), Quaternion::identity());
            continue;
        }
        // A copy takes the rotation over as it is, so the comparison can be exact.
        EXPECT_EQ(tree->TopSprite->localRotation(), tree->Template()->localRotation());
    }
}

TEST_F(TreesTest, ATreeCreatedLaterStartsAFreshListAndCopiesStopWhenTheirTemplateGoes) {
    std::vector<AnimateTrees*> trees;
    // One more than the ten that may sway on their own, which makes the last tree the copy.
    for (int i = 0; i < 11; ++i) trees.push_back(Tree());
    Step();
    AnimateTrees* copy = trees.back();
    ASSERT_NE(copy->Template(), nullptr);
    AnimateTrees* late = Tree();
    Step();
    EXPECT_EQ(AnimateTrees::TemplateCount(), 1);  // only the late tree
    EXPECT_EQ(late->Template(), nullptr);
    EXPECT_NE(copy->Template(), nullptr);  // keeps copying its own

    // Fetched before the destruction, after which Template() has to be null.
    Transform* source = copy->Template();
    Object::DestroyImmediate(&source->sceneObject());
    // The copy has lost its own tween, so once its template is gone nothing turns it, and it must
    // rest at the angle it last took over.
    const Quaternion before = copy->TopSprite->localRotation();
    StepSeconds(1.0f);
    EXPECT_EQ(copy->Template(), nullptr);
    EXPECT_EQ(copy->TopSprite->localRotation(), before);
}

TEST_F(TreesTest, TreeGroupSizesItsTiledSpritesFromTheTreeCount) {
    struct Case {
        int width, height;
        Vector2 top, bottom;
        Vector3 offset;
    };
    // A tree is 3 units wide, the bottom is 2 high, and the top 2 x (Height - 1): 4 for three
    // rows, 0 for one. An even width shifts the sprites by half a unit in x, an odd one does not.
    const std::vector<Case> cases = {
        {2, 3, {6, 4}, {6, 2}, {0.5f, 0.5f, 0}},
        {1, 3, {3, 4}, {3, 2}, {0.0f, 0.5f, 0}},
        {3, 1, {9, 0}, {9, 2}, {0.0f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SceneObject* group = Make("Trees");
        SceneObject* core = Make("Sprites", &group->transform());
        auto* top = Make("Top", &core->transform())->AddComponent<SpriteRenderer>();
        auto* bottom = Make("Bottom", &core->transform())->AddComponent<SpriteRenderer>();
        core->SetName("Core");
        // The group is switched off while the component receives its Width and Height. Switching
        // it on runs the setup, which then finds the final numbers; without this it would run on
        // the defaults.
        group->SetActive(false);
        auto* trees = group->AddComponent<TreeGroup>();
        trees->Width = c.width;
        trees->Height = c.height;
        group->SetActive(true);
        EXPECT_EQ(top->drawMode, SpriteDrawMode::Tiled);
        EXPECT_EQ(top->size, c.top);
        EXPECT_EQ(bottom->size, c.bottom);
        EXPECT_EQ(top->transform().localPosition(), c.offset);
        EXPECT_EQ(bottom->transform().localPosition(), c.offset);
    }
}

}  // namespace
