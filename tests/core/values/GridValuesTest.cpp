/*
 * Covers the grid and geometry values: directions, 16-bit cells, circles, nearest-cell selection
 * and boxes. An angle becomes a direction through ToDirection, and ToVector2Int turns that into a
 * one-cell step, so the direction tests check both halves and then the chain. The other tests
 * concentrate on edges: touching shapes, ties, empty lists and values too large for their type. No
 * state is carried from one test to the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/values/BoundsIntX.h"
#include "core/values/Circle.h"
#include "core/values/Direction.h"
#include "core/values/Vector2Short.h"
#include "core/values/VectorIntX.h"
#include "engine/reflect/Reflect.h"

using namespace engine;
using namespace Gravik;

TEST(DirectionX, FourWayAnglesIncludingNegatives) {
    struct Case {
        float angle;
        Direction expected;
    };
    // Negative angles keep their sign under the remainder and all land on Right.
    const Case cases[] = {
        {0, Direction::Right},     {44.9f, Direction::Right},    {45, Direction::Up},
        {134.9f, Direction::Up},   {135, Direction::Left},       {225, Direction::Down},
        {314.9f, Direction::Down}, {315, Direction::Right},      {359.9f, Direction::Right},
        {405, Direction::Up},      {720 + 180, Direction::Left}, {-90, Direction::Right},
        {-180, Direction::Right},  {-270, Direction::Right},     {-1, Direction::Right},
    };
    // Each four-way sector is 90 degrees wide, centred on its axis, and owns its lower edge: 45 is
    // already Up and 135 already Left. Full turns are removed first, so 405 - 360 = 45 gives Up.
    for (const auto& c : cases) EXPECT_EQ(DirectionX::ToDirection(c.angle), c.expected) << c.angle;
}

TEST(DirectionX, EightWayAnglesIncludingNegatives) {
    struct Case {
        float angle;
        Direction expected;
    };
    // Eight sectors of 45 degrees start 22.5 degrees off the axes, so 22.5 opens UpRight and 337.5
    // returns to Right. Negative angles end on Right here too, even -135.
    const Case cases[] = {
        {22.4f, Direction::Right}, {22.5f, Direction::UpRight},    {90, Direction::Up},
        {135, Direction::UpLeft},  {180, Direction::Left},         {225, Direction::DownLeft},
        {270, Direction::Down},    {337.4f, Direction::DownRight}, {337.5f, Direction::Right},
        {-45, Direction::Right},   {-135, Direction::Right},       {405, Direction::UpRight},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectionX::ToDirection(c.angle, DirectionType::Eight), c.expected) << c.angle;
    // A kind outside the enum falls back to Right, although 90 would be Up in both real kinds.
    EXPECT_EQ(DirectionX::ToDirection(90, static_cast<DirectionType>(7)), Direction::Right);
}

TEST(DirectionX, GridStepsOfSingleFlagsOnly) {
    struct Case {
        Direction direction;
        Vector2Int step;
    };
    // The diagonals are flags of their own. Up combined with Left is a different value from UpLeft
    // and gives no step, just like None.
    const Case cases[] = {
        {Direction::Down, {0, -1}},      {Direction::Left, {-1, 0}},
        {Direction::Right, {1, 0}},      {Direction::Up, {0, 1}},
        {Direction::UpLeft, {-1, 1}},    {Direction::UpRight, {1, 1}},
        {Direction::DownLeft, {-1, -1}}, {Direction::DownRight, {1, -1}},
        {Direction::None, {0, 0}},       {Direction::Up | Direction::Left, {0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(DirectionX::ToVector2Int(c.direction), c.step);

    // Every angle maps to a direction whose step is one cell.
    for (float a = 0; a < 360; a += 7.5f) {
        // The squared length is 1 for a straight step and 2 for a diagonal, so 0 would reveal
        // None. Steps of 7.5 also land exactly on sector edges such as 22.5.
        EXPECT_EQ(
            DirectionX::ToVector2Int(DirectionX::ToDirection(a, DirectionType::Eight)).sqrMagnitude() > 0,
            true);
    }
}

TEST(DirectionX, EnumsAreRegisteredWithTheirValues) {
    const TypeInfo* direction = TypeRegistry::Find<Direction>();
    // Stops the test here, since the next lines dereference the pointer.
    ASSERT_NE(direction, nullptr);
    EXPECT_EQ(direction->Name(), "Direction");
    EXPECT_TRUE(direction->IsFlags());
    EXPECT_EQ(direction->ParseName("DownRight"), 128);
    // None and the eight single directions.
    EXPECT_EQ(direction->Entries().size(), 9u);
    const TypeInfo* kind = TypeRegistry::Find<DirectionType>();
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->ParseName("Eight"), 1);
}

TEST(GridValues, Vector2ShortKeepsTheLow16Bits) {
    // 70000 - 65536 = 4464, while -1 fits and stays.
    Vector2Short cell(70000, -1);
    EXPECT_EQ(cell.X, 4464);
    EXPECT_EQ(cell.Y, -1);
    // Each value is one past its limit and wraps to the opposite end.
    EXPECT_EQ(Vector2Short(32768, -32769), Vector2Short(-32768, 32767));
    // Stored as its two fields.
    EXPECT_EQ(Encode(Vector2Short(3, -4)), nlohmann::json::parse(R"({"X":3,"Y":-4})"));
    EXPECT_EQ(DecodeAs<Vector2Short>(nlohmann::json::parse(R"({"X":-7,"Y":9})")), Vector2Short(-7, 9));
}

TEST(GridValues, CirclesTouchingIntersect) {
    Circle a(0, 0, 1);
    EXPECT_TRUE(a.Intersects(Circle(2, 0, 1)));
    EXPECT_FALSE(a.Intersects(Circle(2.01f, 0, 1)));
    EXPECT_TRUE(a.Intersects(Circle(0.5f, 0.5f, 0.1f)));  // inside
    // The centres are 5 apart (3-4-5 triangle): radii 2 + 2.9 fall short, and 2 + 3 below just
    // touch.
    EXPECT_FALSE(Circle(-3, 4, 2).Intersects(Circle(0, 0, 2.9f)));
    EXPECT_TRUE(Circle(-3, 4, 2).Intersects(Circle(0, 0, 3)));
    EXPECT_EQ(a.Radius(), 1.0f);
}

TEST(GridValues, SelectClosestKeepsTheFirstOfEquals) {
    const std::vector<Vector2Int> three{{2, 0}, {0, 2}, {1, 1}};
    EXPECT_EQ(Vector2IntX::SelectClosest({0, 0}, three), Vector2Int(1, 1));
    const std::vector<Vector2Int> tie{{0, 2}, {2, 0}};
    EXPECT_EQ(Vector2IntX::SelectClosest({0, 0}, tie), Vector2Int(0, 2));
    // With no candidates the result is the zero vector, not the origin that was passed in.
    EXPECT_EQ(Vector2IntX::SelectClosest({5, 5}, {}), Vector2Int(0, 0));
    // Far-apart cells: the distance is measured without integer overflow.
    const std::vector<Vector2Int> far{{2000000000, 0}, {-2000000000, 1}};
    // The x difference to the first cell is 4,000,000,000, beyond a 32-bit int; the second cell is
    // only 1 away.
    EXPECT_EQ(Vector2IntX::SelectClosest({-2000000000, 0}, far), Vector2Int(-2000000000, 1));

    const std::vector<Vector3Int> spatial{{0, 0, 3}, {0, 2, 0}, {2, 0, 0}};
    // The last two cells tie at distance 2, so the earlier one wins.
    EXPECT_EQ(Vector3IntX::SelectClosest({0, 0, 0}, spatial), Vector3Int(0, 2, 0));
    EXPECT_EQ(Vector3IntX::SelectClosest({0, 0, 5}, spatial), Vector3Int(0, 0, 3));
    EXPECT_EQ(Vector3IntX::ToVector3({1, -2, 3}), Vector3(1, -2, 3));
    EXPECT_EQ(Vector2IntX::ToVector3({1, -2}), Vector3(1, -2, 0));
    EXPECT_EQ(Vector3IntX::WithY({1, 2, 3}, 9), Vector3Int(1, 9, 3));
}

TEST(GridValues, BoundsGrowAndContain) {
    // BoundsInt takes a position and a size, so the second box ends at 5 + 5 = 10. The default box
    // still counts, pulling the minimum to zero.
    BoundsInt grown = BoundsIntX::Encapsulate(BoundsInt(), BoundsInt({5, 5, 0}, {5, 5, 1}));
    EXPECT_EQ(grown.min(), Vector3Int(0, 0, 0));
    EXPECT_EQ(grown.max(), Vector3Int(10, 10, 1));

    BoundsInt box({1, 1, 0}, {2, 2, 1});
    // Only the side facing the point moves: min x drops from 1 to -3, while max stays at 1 + 2 =
    // 3.
    BoundsInt withPoint = BoundsIntX::Encapsulate(box, Vector3Int(-3, 2, 0));
    EXPECT_EQ(withPoint.min(), Vector3Int(-3, 1, 0));
    EXPECT_EQ(withPoint.max(), Vector3Int(3, 3, 1));
    EXPECT_EQ(box, BoundsInt({1, 1, 0}, {2, 2, 1}));  // a copy, not the original, grows
    EXPECT_EQ(BoundsIntX::GetFirstPosition(box), Vector3Int(1, 1, 0));
    // The first position must agree with where iteration over the box starts.
    EXPECT_EQ(BoundsIntX::GetFirstPosition(box), *box.allPositionsWithin().begin());

    // Bounds takes a centre and a full size, so this one spans -2 to 2. The inner box spans 0 to 2
    // and touches; with size 2.2 it reaches 2.1 and sticks out.
    Bounds outer({0, 0, 0}, {4, 4, 4});
    EXPECT_TRUE(BoundsX::Contains(outer, Bounds({1, 1, 1}, {2, 2, 2})));  // touching faces count
    EXPECT_FALSE(BoundsX::Contains(outer, Bounds({1, 1, 1}, {2.2f, 2, 2})));
    EXPECT_FALSE(BoundsX::Contains(Bounds({0, 0, 0}, {1, 1, 1}), outer));
}
