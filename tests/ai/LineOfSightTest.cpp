/*
 * Checks whether a target can be seen from a point, using rays along the two edges of a band and,
 * where they do not settle it, its centre. The tests place walls and target circles in the physics
 * scene, ask for the sight and compare the status, in places also the result of each edge or the
 * pivoted direction. The last test starts from a character instead, whose facing picks the point
 * it looks from.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CombatFixture.h"
#include "ai/CharacterLineOfSightOffset.h"
#include "ai/LineOfSightX.h"
#include "combat/EntityAnimator.h"
#include "engine/scene/Transform.h"

using namespace engine;
using namespace Gravik;

namespace {

constexpr int kTargetLayer = 13;

class LineOfSightTest : public CombatTest {
protected:
    // A target circle on the monsters' health layer.
    Transform& Target(Vector2 at, float radius = 0.4f) {
        SceneObject* target = Make("Target");
        target->SetLayer(kTargetLayer);
        target->transform().SetPosition({at.x, at.y, 0});
        target->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return target->transform();
    }

    static LineOfSightResult Look(Vector2 from, const Transform& target, float width = 0.5f,
                                  bool pivot = false, const std::vector<int>* obstacles = nullptr) {
        return LineOfSightX::GetLineOfSightResult(Vector3(from.x, from.y, 0), target, kTargetLayer, width,
                                                  true, pivot, obstacles);
    }
};

TEST_F(LineOfSightTest, TheTwoEdgesOfTheBandAndTheCentreDecideFullPartialOrNone) {
    struct Case {
        const char* what;
        std::vector<std::pair<Vector2, Vector2>> walls;  // centre and size
        float width;
        LineOfSightStatus status;
        bool left, right;
    };
    // From (0, 0) to a target at (5, 0): the left edge runs at y = +0.25, the right one at -0.25.
    const Case cases[] = {
        {"nothing in the way", {}, 0.5f, LineOfSightStatus::Full, true, true},
        {"a wall across the band", {{{2.5f, 0}, {0.2f, 3}}}, 0.5f, LineOfSightStatus::None, false, false},
        {"a wall over the right edge",
         {{{2.5f, -0.5f}, {0.2f, 0.6f}}},
         0.5f,
         LineOfSightStatus::Partial,
         true,
         false},
        {"a wall over the left edge",
         {{{2.5f, 0.5f}, {0.2f, 0.6f}}},
         0.5f,
         LineOfSightStatus::Partial,
         false,
         true},
        // Both edges reach it, so the centre is never cast.
        {"a thin pillar on the centre line",
         {{{2.5f, 0}, {0.1f, 0.1f}}},
         0.5f,
         LineOfSightStatus::Full,
         true,
         true},
        {"width 0 is one ray", {{{2.5f, 0}, {0.1f, 0.1f}}}, 0.0f, LineOfSightStatus::None, false, false},
        {"width 0 with the centre clear",
         {{{2.5f, 0.5f}, {0.2f, 0.6f}}},
         0.0f,
         LineOfSightStatus::Full,
         true,
         true},
    };
    // The target's radius of 0.4 exceeds half the band, 0.25, so both edges can hit it. The side
    // walls span 0.2 to 0.8 from the centre line, which covers one edge and leaves the centre and
    // the other edge clear; the pillar reaches only 0.05 to each side.
    for (const Case& c : cases) {
        std::vector<SceneObject*> walls;
        for (const auto& [at, size] : c.walls) walls.push_back(Wall(at, size));
        Transform& target = Target({5, 0});
        const LineOfSightResult r = Look({0, 0}, target, c.width);
        EXPECT_EQ(r.Status, c.status) << c.what;
        EXPECT_EQ(r.LeftLos, c.left) << c.what;
        EXPECT_EQ(r.RightLos, c.right) << c.what;
        EXPECT_FALSE(r.Pivoted) << c.what;
        // No frame runs between the cases, so walls and target must go at once; any left over
        // would stand in the way of the next case's rays.
        for (SceneObject* w : walls) Object::DestroyImmediate(w);
        Object::DestroyImmediate(&target.sceneObject());
    }
}

TEST_F(LineOfSightTest, AYesOrNoQuestionTakesPartialSightOnlyWhenFullSightIsNotAsked) {
    Wall({2.5f, -0.5f}, {0.2f, 0.6f});
    Transform& target = Target({5, 0});
    // The wall covers only the right edge, so sight is partial: enough with the full-sight flag
    // off, refused with it on.
    EXPECT_TRUE(LineOfSightX::HasLineOfSight(Vector3(0, 0, 0), target, kTargetLayer, 0.5f, false, false));
    EXPECT_FALSE(LineOfSightX::HasLineOfSight(Vector3(0, 0, 0), target, kTargetLayer, 0.5f, true, false));
}

TEST_F(LineOfSightTest, WallsBlockButShieldsOtherTargetsAndNearnessDoNot) {
    Transform& target = Target({5, 0});
    // The shield covers the whole band, yet with its layer in the list handed to the query the
    // target still counts as fully seen.
    SceneObject* shield = Wall({2.5f, 0}, {0.2f, 3}, 25);
    const std::vector<int> shields = {25};
    EXPECT_EQ(Look({0, 0}, target, 0.5f, false, &shields).Status, LineOfSightStatus::Full);
    Object::DestroyImmediate(shield);

    Target({2.5f, 0});  // another monster in front
    EXPECT_EQ(Look({0, 0}, target).Status, LineOfSightStatus::Full);

    // This wall spans x 4.65 to 4.75, in front of the target's centre at 5: it hides the target
    // from 5 units away but not from 0.4.
    Wall({4.7f, 0}, {0.1f, 3});
    EXPECT_EQ(Look({0, 0}, target).Status, LineOfSightStatus::None);
    EXPECT_EQ(Look({4.6f, 0}, target).Status, LineOfSightStatus::Full);  // 0.4 apart, through the wall
}

TEST_F(LineOfSightTest, WithoutATargetLayerOnlyClearRaysReach) {
    Transform& target = Target({5, 0});
    // With 0 passed as the layer, a ray that meets nothing on its way counts as having arrived.
    // The wall added next stops the left edge alone, which makes the sight partial.
    EXPECT_TRUE(LineOfSightX::HasLineOfSight(Vector3(0, 0, 0), target, 0, 0.5f, true, false));
    Wall({2.5f, 0.5f}, {0.2f, 0.6f});
    EXPECT_EQ(LineOfSightX::GetLineOfSight(Vector3(0, 0, 0), target, 0, 0.5f, true, false),
              LineOfSightStatus::Partial);
}

TEST_F(LineOfSightTest, APivotedAimRoundACornerIsMarkedWithItsDirection) {
    // The corner hides the whole band, 8 units out; turned 5 degrees up the band clears it and
    // still clips the large target.
    Wall({8, -0.4f}, {0.2f, 1.4f});
    Transform& target = Target({10, 0}, 1.5f);
    EXPECT_EQ(Look({0, 0}, target).Status, LineOfSightStatus::None);
    // Turned by 5 degrees, the band's middle passes the wall at 8 x tan 5 = 0.70 and its lower
    // edge near 0.45, above the wall's top at 0.3. The upper edge runs about 10 x sin 5 + 0.25 =
    // 1.12 from the target's centre, within its radius of 1.5.
    const LineOfSightResult r = Look({0, 0}, target, 0.5f, true);
    EXPECT_EQ(r.Status, LineOfSightStatus::Full);
    EXPECT_TRUE(r.Pivoted);
    // The direction keeps the distance to the target, 10, as its length and comes out at about
    // (9.96, 0.87).
    EXPECT_NEAR(r.Direction.x, 10.0f * std::cos(5.0f * 3.14159265f / 180.0f), 1e-3f);
    EXPECT_NEAR(r.Direction.y, 10.0f * std::sin(5.0f * 3.14159265f / 180.0f), 1e-3f);
}

TEST_F(LineOfSightTest, ACharacterLooksFromThePointOfTheWayItFaces) {
    SceneObject* archer = Inactive("Archer", {0, 0});
    archer->AddComponent<Entity>();
    auto* animator = archer->AddComponent<EntityAnimator>();
    auto* offset = archer->AddComponent<CharacterLineOfSightOffset>();
    offset->OffsetUp = {0, 0.5f};
    offset->OffsetRight = {0.3f, 0};
    archer->SetActive(true);
    struct Case {
        Vector2 facing;
        Vector3 expected;
    };
    // Only the up and right offsets are set, so facing down gives zero, and so does a diagonal.
    // The archer stands at the origin, which makes its offset and its looking position the same.
    const Case cases[] = {
        {{0, 1}, {0, 0.5f, 0}}, {{1, 0}, {0.3f, 0, 0}}, {{0, -1}, {0, 0, 0}}, {{0.7f, 0.7f}, {0, 0, 0}}};
    for (const Case& c : cases) {
        animator->SetFacing(c.facing);
        EXPECT_EQ(LineOfSightX::GetLineOfSightOffset(*archer), c.expected);
        EXPECT_EQ(LineOfSightX::GetLineOfSightPosition(archer->transform()), c.expected);
    }
    // Looking up from above a low wall that hides the target from the archer's feet.
    Wall({2.5f, 0}, {0.2f, 0.8f});
    // From the up offset at (0, 0.5) the single ray passes the wall at y = 0.55, over its top at
    // 0.4; from the feet it would cross at 0.3 and is stopped.
    Transform& target = Target({5, 0.6f});
    animator->SetFacing({0, 1});
    EXPECT_TRUE(LineOfSightX::HasLineOfSight(*archer, target, kTargetLayer, 0.0f, true, false));
    animator->SetFacing({0, -1});
    EXPECT_FALSE(LineOfSightX::HasLineOfSight(*archer, target, kTargetLayer, 0.0f, true, false));
}

}  // namespace
