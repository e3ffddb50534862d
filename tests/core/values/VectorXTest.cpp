/*
 * Checks vector helpers in planar and spatial form against worked values: snapping, angles,
 * compass directions, nearest points, line crossings, random draws and component functions. The
 * two forms do not agree everywhere, so some tables serve both and others belong to one. Results
 * that must sit exactly on a grid or axis are compared component by component, while rotations get
 * a tolerance. Angles start at right and grow counter-clockwise, but Rotate turns clockwise.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "core/values/Vector2X.h"
#include "core/values/Vector3X.h"
#include "engine/base/Mathf.h"
#include "engine/base/Random.h"

using namespace engine;
using namespace Gravik;

namespace {

// Exact comparison: snapping must land on grid values, not near them.
void ExpectExactly(const Vector3& actual, const Vector3& expected, const char* what) {
    // Float equality takes 0 and -0 as the same, so a snap that yields -0 still passes, while an
    // error in the last bit fails.
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
    EXPECT_EQ(actual.z, expected.z) << what;
}

// Unit vector at an angle counter-clockwise from right. Float sine and cosine are inexact, so a
// direction meant to lie precisely on a diagonal is better given by components, such as {-1, 1}
// for 135 degrees.
Vector2 AtAngle(float degrees) {
    return {std::cos(degrees * Mathf::Deg2Rad), std::sin(degrees * Mathf::Deg2Rad)};
}

}  // namespace

TEST(VectorX, SnapRoundsHalvesAwayFromZero) {
    // 1.25 / 0.5 is 2.5, which rounds to 3 steps and gives 1.5. A step of 0 cannot be divided by
    // and leaves the vector unchanged.
    ExpectExactly(Vector3X::Snap({1.25f, -1.25f, 3.0f}, 0.5f), {1.5f, -1.5f, 3.0f}, "to 0.5");
    ExpectExactly(Vector3X::Snap({1.25f, -1.25f, 3.0f}, 0.0f), {1.25f, -1.25f, 3.0f}, "to 0");
    // 0.5 tells the rounding rules apart: halves to even would give 0 here.
    ExpectExactly(Vector3X::Snap({0.5f, -0.5f, 1.5f}, 1.0f), {1.0f, -1.0f, 2.0f}, "to 1");
    Vector2 flat = Vector2X::Snap({2.5f, -0.26f}, 0.5f);
    EXPECT_EQ(flat.x, 2.5f);
    EXPECT_EQ(flat.y, -0.5f);
}

TEST(VectorX, SnapDirectionTables) {
    // Only one axis survives: {0.6, 0.8} rounds to 1 on both, and the larger, y, is kept. {0.1,
    // 0.1} first becomes about {0.71, 0.71}, rounds to {1, 1}, and the tie goes to y.
    struct Case {
        Vector3 in, out;
    };
    // The 3D form normalises first, so a short diagonal still snaps; ties keep y.
    const Case spatial[] = {
        {{0.6f, 0.8f, 0}, {0, 1, 0}}, {{0.8f, 0.6f, 0}, {1, 0, 0}}, {{3, -3, 0}, {0, -1, 0}},
        {{0, 0, 0}, {0, 0, 0}},       {{0.1f, 0.1f, 0}, {0, 1, 0}}, {{0.9f, 0.3f, 0}, {1, 0, 0}},
        {{1, 1, 0}, {0, 1, 0}},       {{-2, 1.5f, 0}, {-1, 0, 0}},  {{0, 0, -4}, {0, 0, -1}},
    };
    // The string from ToString lives until the full expression ends, so the pointer from c_str
    // stays valid inside ExpectExactly.
    for (const auto& c : spatial)
        ExpectExactly(Vector3X::SnapDirection(c.in), c.out, c.in.ToString().c_str());

    // {0.7, -0.7} rounds to {1, -1} and keeps y, and {0.5, 0} rounds its half up to 1.
    struct FlatCase {
        Vector2 in, out;
    };
    // The planar form rounds the raw components: short vectors give zero.
    const FlatCase planar[] = {
        {{0.1f, 0.1f}, {0, 0}}, {{0.7f, -0.7f}, {0, -1}}, {{2, 3}, {0, 1}},
        {{-5, 0.4f}, {-1, 0}},  {{0.5f, 0}, {1, 0}},      {{-0.5f, -3}, {0, -1}},
    };
    for (const auto& c : planar) {
        Vector2 out = Vector2X::SnapDirection(c.in);
        EXPECT_EQ(out.x, c.out.x) << c.in.ToString();
        EXPECT_EQ(out.y, c.out.y) << c.in.ToString();
    }
}

TEST(VectorX, SnapDirectionNoZeroSendsDiagonalsClockwise) {
    struct Case {
        Vector2 in, out;
    };
    // A diagonal goes to the neighbour on its clockwise side: 45 degrees to right, 135 to up. The
    // switch comes slightly past the diagonal, since 315.5 still gives down and 316.5 gives right.
    // The zero vector has no direction and gets right.
    const Case cases[] = {
        {{1, 1}, Vector2::right()},          {{-1, 1}, Vector2::up()},
        {{-1, -1}, Vector2::left()},         {{1, -1}, Vector2::down()},
        {{0, 0}, Vector2::right()},          {AtAngle(135.5f), Vector2::up()},
        {AtAngle(225.5f), Vector2::left()},  {AtAngle(315.5f), Vector2::down()},
        {AtAngle(316.5f), Vector2::right()}, {AtAngle(46), Vector2::up()},
        {AtAngle(180), Vector2::left()},     {AtAngle(270), Vector2::down()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Vector2X::SnapDirectionNoZero(c.in), c.out) << c.in.ToString();
        EXPECT_EQ(Vector3X::SnapDirectionNoZero(Vector3(c.in)), Vector3(c.out)) << c.in.ToString();
    }
}

TEST(VectorX, AnglesAreCounterClockwiseFromRight) {
    struct Case {
        Vector2 direction;
        float angle360, signedAngle;
    };
    const Case cases[] = {{{1, 0}, 0, 0},      {{0, 1}, 90, 90},    {{-1, 0}, 180, 180},
                          {{0, -1}, 270, -90}, {{1, -1}, 315, -45}, {{-1, 1}, 135, 135}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Vector2X::Angle360(c.direction), c.angle360) << c.direction.ToString();
        EXPECT_FLOAT_EQ(Vector3X::ToAngle(Vector3(c.direction)), c.angle360) << c.direction.ToString();
        EXPECT_FLOAT_EQ(Vector2X::Angle(c.direction), c.signedAngle) << c.direction.ToString();
    }
    // With two arguments Angle360 takes points and measures the direction from the first to the
    // second: {1, 0} minus {1, 1} is {0, -1}, hence 270. The spatial form ignores z, here 5
    // against -5.
    EXPECT_FLOAT_EQ(Vector2X::Angle360({1, 1}, {1, 0}), 270.0f);
    EXPECT_FLOAT_EQ(Vector3X::Angle360({2, 2, 5}, {1, 2, -5}), 180.0f);

    // Two-argument Angle takes directions instead, and their lengths do not matter. A zero vector
    // has no direction, and the answer is then 0.
    EXPECT_NEAR(Vector2X::Angle({1, 0}, {0, 3}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2X::Angle({1, 0}, {-2, 0}), 180.0f, 1e-4f);
    EXPECT_EQ(Vector2X::Angle({0, 0}, {0, 3}), 0.0f);
    EXPECT_NEAR(Vector3X::Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);

    // Seen along +z a turn from right to up is counter-clockwise; along -z it is clockwise.
    EXPECT_NEAR(Vector3X::AngleAroundAxis({1, 0, 5}, {0, 1, -2}, {0, 0, 1}), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector3X::AngleAroundAxis({1, 0, 0}, {0, 1, 0}, {0, 0, -1}), -90.0f, 1e-3f);
}

TEST(VectorX, CompassDirectionsFromAngles) {
    struct Case {
        float angle;
        Vector3 cardinal, ordinal, windrose;
    };
    const Vector3 right(1, 0, 0), up(0, 1, 0), left(-1, 0, 0), down(0, -1, 0);
    // The borders matter: 45 still counts as right and 135 as up, but 315 is right again, so right
    // owns both its edges. Windrose sectors are 45 degrees wide, which puts right's edges at 22.5
    // and 337.5. 400 and -10 are not wrapped into the circle; both get the same answers as 300.
    const Case cases[] = {
        {0, right, {1, 1, 0}, right},
        {22.5f, right, {1, 1, 0}, right},
        {30, right, {1, 1, 0}, {1, 1, 0}},
        {45, right, {1, 1, 0}, {1, 1, 0}},
        {90, up, {1, 1, 0}, up},
        {135, up, {-1, 1, 0}, {-1, 1, 0}},
        {180, left, {-1, 1, 0}, left},
        {225, left, {-1, -1, 0}, {-1, -1, 0}},
        {270, down, {-1, -1, 0}, down},
        {300, down, {1, -1, 0}, {1, -1, 0}},
        {315, right, {1, -1, 0}, {1, -1, 0}},
        {337.5f, right, {1, -1, 0}, right},
        {360, right, {1, -1, 0}, right},
        {400, down, {1, -1, 0}, {1, -1, 0}},
        {-10, down, {1, -1, 0}, {1, -1, 0}},
    };
    for (const auto& c : cases) {
        ExpectExactly(Vector3X::CardinalFromAngle(c.angle), c.cardinal, "cardinal");
        ExpectExactly(Vector3X::OrdinalFromAngle(c.angle), c.ordinal, "ordinal");
        ExpectExactly(Vector3X::WindroseFromAngle(c.angle), c.windrose, "windrose");
    }
}

TEST(VectorX, SegmentDistanceNamesTheNearestPart) {
    struct Case {
        Vector2 point;
        float distance;
        int closest;
    };
    // Distances are squared: {2, 1} is 1 across and 1 up from the end at {1, 0}, giving 2. {0, 3}
    // projects exactly onto the first end, which counts as the end and not as an inner point.
    const Case cases[] = {{{2, 1}, 2, Vector3X::SecondEnd},
                          {{0.5f, 1}, 1, Vector3X::InnerPoint},
                          {{-1, 0}, 1, Vector3X::FirstEnd},
                          {{0, 3}, 9, Vector3X::FirstEnd}};
    for (const auto& c : cases) {
        int closest = 0;
        EXPECT_FLOAT_EQ(Vector2X::SqrLineDistance(c.point, {0, 0}, {1, 0}, closest), c.distance)
            << c.point.ToString();
        EXPECT_EQ(closest, c.closest) << c.point.ToString();
    }

    // The plain form follows the endless line and may leave the segment, giving x = 5; the strict
    // form stops at its end, x = 2.
    EXPECT_EQ(Vector3X::NearestPoint({0, 0, 0}, {2, 0, 0}, {5, 3, 1}), Vector3(5, 0, 0));
    EXPECT_EQ(Vector3X::NearestPointStrict({0, 0, 0}, {2, 0, 0}, {5, 3, 1}), Vector3(2, 0, 0));
    EXPECT_EQ(Vector2X::NearestPointStrict({0, 0}, {2, 0}, {-5, 3}), Vector2(0, 0));
    // {0, 2} - {1, 1} is {-1, 1}, at right angles to the line, so the foot is the first point
    // itself.
    EXPECT_EQ(Vector2X::NearestPoint({1, 1}, {2, 2}, {0, 2}), Vector2(1, 1));
}

TEST(VectorX, LineLineIntersectionGivesClosestPoints) {
    // Filled with 9s so that the zeros checked below must have been written by the call.
    Vector2 a(9, 9), b(9, 9);
    EXPECT_TRUE(Vector2X::CalculateLineLineIntersection({0, 0}, {1, 0}, {0, 5}, {0, -5}, a, b));
    EXPECT_EQ(a, Vector2(0, 0));
    EXPECT_EQ(b, Vector2(0, 0));

    // Unbounded: the crossing may lie outside both segments.
    EXPECT_TRUE(Vector2X::CalculateLineLineIntersection({0, 0}, {1, 1}, {5, 0}, {4, 1}, a, b));
    // The lines y = x and x + y = 5 meet at 2.5, past the ends of both segments.
    EXPECT_EQ(a, Vector2(2.5f, 2.5f));
    EXPECT_EQ(b, Vector2(2.5f, 2.5f));

    // A second line whose second point is the origin is a line like any other.
    EXPECT_TRUE(Vector2X::CalculateLineLineIntersection({-1, 2}, {1, 2}, {0, 3}, {0, 0}, a, b));
    EXPECT_EQ(a, Vector2(0, 2));
    EXPECT_EQ(b, Vector2(0, 2));

    // Parallel lines, and a line whose two points coincide, have no single crossing. The call
    // returns false but still writes zero, and the 9s are put back first to prove it.
    a = b = {9, 9};
    EXPECT_FALSE(Vector2X::CalculateLineLineIntersection({0, 0}, {1, 0}, {0, 1}, {3, 1}, a, b));
    EXPECT_EQ(a, Vector2(0, 0));
    EXPECT_EQ(b, Vector2(0, 0));
    a = b = {9, 9};
    EXPECT_FALSE(Vector2X::CalculateLineLineIntersection({0, 0}, {0, 0}, {0, 1}, {3, 1}, a, b));
    EXPECT_EQ(a, Vector2(0, 0));

    // Skew lines in space: the closest points lie on each line, one above the other.
    Vector3 p, q;
    EXPECT_TRUE(Vector3X::CalculateLineLineIntersection({0, 0, 0}, {1, 0, 0}, {0, 0, 2}, {0, 1, 2}, p, q));
    EXPECT_EQ(p, Vector3(0, 0, 0));
    EXPECT_EQ(q, Vector3(0, 0, 2));
}

TEST(VectorX, ClosestPointsKeepTheFirstOfEquals) {
    const std::vector<Vector2> empty;
    // An empty list gives the zero vector, which looks the same as a point found at the origin; a
    // caller who needs the difference must test for empty first.
    EXPECT_EQ(Vector2X::GetClosest({3, 3}, empty), Vector2(0, 0));
    const std::vector<Vector2> tie{{1, 0}, {0, 1}, {5, 5}};
    // {1, 0} and {0, 1} both lie at distance 1, so their order in the list decides.
    EXPECT_EQ(Vector2X::GetClosest({0, 0}, tie), Vector2(1, 0));
    EXPECT_EQ(Vector2X::SelectClosest({0, 0}, tie), Vector2(1, 0));
    EXPECT_EQ(Vector2X::GetClosest({4, 4}, tie), Vector2(5, 5));
    const std::vector<Vector3> points{{0, 0, 3}, {3, 0, 0}, {1, 1, 1}};
    EXPECT_EQ(Vector3X::SelectClosest({0, 0, 0}, points), Vector3(1, 1, 1));
    EXPECT_EQ(Vector3X::SelectClosest({0, 0, 0}, {}), Vector3(0, 0, 0));
}

TEST(VectorX, RotateTurnsClockwise) {
    // A positive 90 takes up to right, opposite in sense to Angle360. The tolerance is needed
    // because the float cosine of 90 degrees is not exactly 0.
    Vector2 r = Vector2X::Rotate({0, 1}, 90);
    EXPECT_NEAR(r.x, 1.0f, 1e-6f);
    EXPECT_NEAR(r.y, 0.0f, 1e-6f);
    r = Vector2X::Rotate({1, 0}, 90);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, -1.0f, 1e-6f);
    r = Vector2X::Rotate({1, 0}, -180);
    EXPECT_NEAR(r.x, -1.0f, 1e-6f);
}

TEST(VectorX, RandomDrawsStayInTheirRanges) {
    // The fixed seed makes the draws repeatable, so the set of integers checked after the loop
    // does not depend on luck.
    Random::InitState(11);
    std::set<int> ints;
    for (int i = 0; i < 500; ++i) {
        // The bounds lose their fractions and the upper one is left out: {2.9, 5.2} becomes 2 to
        // 5, giving 2, 3 or 4.
        ints.insert(Vector2X::RandomInt({2.9f, 5.2f}));
        float f = Vector2X::RandomFloat({-1, 1});
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        EXPECT_NEAR(Vector2X::RandomOnUnitCircle().magnitude(), 1.0f, 1e-5f);
        // {100, 100} does not shift the result; the limits apply as they stand, first the pair for
        // x, then the pair for y.
        Vector2 xy = Vector2X::RandomRangeXY({100, 100}, 0, 1, 10, 11);
        EXPECT_TRUE(xy.x >= 0 && xy.x <= 1 && xy.y >= 10 && xy.y <= 11);
        EXPECT_NEAR(Vector3X::RandomDirection(1.0f, {0, 0, 1}).magnitude(), 1.0f, 1e-4f);
    }
    EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
    // Equal bounds leave nothing to draw from, so the lower bound comes back.
    EXPECT_EQ(Vector2X::RandomInt({3, 3}), 3);
    EXPECT_EQ(Vector3X::RandomDirection(0.0f, {0, 0, 1}), Vector3(0, 0, 1));
}

TEST(VectorX, ComponentHelpers) {
    // Fractions are cut toward zero, not floored: -1.9 gives -1.
    EXPECT_EQ(Vector3X::ToVector3Int({1.9f, -1.9f, 0.5f}), Vector3Int(1, -1, 0));
    EXPECT_EQ(Vector2X::ToVector2Int({-0.5f, 7.99f}), Vector2Int(0, 7));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A plain cast of NaN or of a float beyond int is undefined in C++, so these need fixed
    // answers: 0 for NaN, the int maximum for 1e20.
    EXPECT_EQ(Vector3X::ToVector2Int({nan, 1e20f, 0}), Vector2Int(0, std::numeric_limits<int>::max()));

    EXPECT_TRUE(Vector3X::IsWholeVector({1, -2, 0}));
    EXPECT_FALSE(Vector2X::IsWholeVector({1, 0.5f}));
    EXPECT_TRUE(Vector3X::IsNaN({0, nan, 0}));
    EXPECT_TRUE(Vector3X::IsInfinity({0, 0, -inf}));
    EXPECT_TRUE(Vector2X::IsNaN({inf, 0}));
    EXPECT_FALSE(Vector2X::IsNaN({inf, 1}));

    // The factor is held to 1, so 2 lands on the end point instead of passing it.
    EXPECT_EQ(Vector3X::Lerp({0, 0, 0}, {2, 2, 2}, 2.0f), Vector3(2, 2, 2));
    EXPECT_EQ(Vector2X::Lerp({0, 0}, {2, 2}, 0.25f), Vector2(0.5f, 0.5f));
    EXPECT_EQ(Vector3X::Sinerp({0, 0, 0}, {2, 0, 0}, 1.0f), Vector3(2, 0, 0));
    EXPECT_EQ(Vector2X::Sinerp({0, 0}, {2, 0}, 3.0f), Vector2(0, 0));  // sin(3pi/2) clamps to 0

    const std::vector<Vector3> square{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    EXPECT_EQ(Vector3X::Center(square), Vector3(1, 1, 0));
    EXPECT_EQ(Vector2X::MidPoint({0, 0}, {4, 2}), Vector2(2, 1));
    EXPECT_FLOAT_EQ(Vector3X::SqrDistance({0, 0, 0}, {1, 2, 2}), 9.0f);
    EXPECT_TRUE(Vector3X::Approx({0, 0, 0}, {0.5f, 0, 0}, 0.6f));
    // The tolerance itself is outside: a gap of 0.5 is not within 0.5.
    EXPECT_FALSE(Vector2X::Approx({0, 0}, {0.5f, 0}, 0.5f));

    // Divides by the largest component, 4. In the next case the largest is 1 by sign, not -2 by
    // size, so nothing changes.
    EXPECT_EQ(Vector3X::Maxamize({1, 4, 2}), Vector3(0.25f, 1, 0.5f));
    EXPECT_EQ(Vector3X::Maxamize({-2, -1, 1}), Vector3(-2, -1, 1));
    EXPECT_EQ(Vector3X::Floor({1.5f, -1.5f, 2}, 10), Vector3(1, -2, 2));
    EXPECT_EQ(Vector2X::Ceil({1.2f, -1.5f}), Vector2(2, -1));
    EXPECT_EQ(Vector3X::Abs({-1, 2, -3}), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3X::Clamp({-5, 0.5f, 5}, 0, 1), Vector3(0, 0.5f, 1));
    // The right-handed cross product of these edges is +z; this normal points the other way.
    EXPECT_EQ(Vector3X::Vector3Normal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), Vector3(0, 0, -1));
    // The normal need not have length 1. Without dividing by its squared length, 4, z would come
    // out as 3 - 6 * 2 = -9.
    EXPECT_EQ(Vector3X::ProjectOntoPlane({1, 2, 3}, {0, 0, 2}), Vector3(1, 2, 0));
    EXPECT_EQ(Vector3X::WithZ({1, 2, 3}, 9), Vector3(1, 2, 9));
}
