/*
 * Checks what spatial queries answer, from casts and overlaps to depth rays, in scenes small
 * enough to work out by hand. Most tests build named colliders with the fixture's helpers, put the
 * queries and expected answers in a table and compare names, so a failure shows which case and
 * which collider went wrong. Apart from the last test none of them steps the engine, so a query
 * must itself pick up new colliders and moved transforms. Several tests share one scene between
 * their checks, and there the order of the statements matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "PhysicsTestSupport.h"

using namespace engine;

namespace {

// Keeps the order of the hits, so comparing the result with a list checks order and repeats as
// well as membership.
std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit2D& h : hits) out.push_back(h.collider->name());
    return out;
}

std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
    std::vector<std::string> out;
    for (const Collider2D* c : colliders) out.push_back(c->name());
    return out;
}

using Names_t = std::vector<std::string>;

TEST_F(PhysicsTest, CircleCastsMeetEachShapeWhereItsEdgeTouches) {
    struct Case {
        const char* what;
        Vector2 origin, direction;
        float radius;
        float distance;
        Vector2 point, normal;
    };
    // A box at (5, 0) of size 2, a circle of radius 1 at (0, 5), an edge from (-5, -1) to (-5, 1).
    Box("box", {5, 0}, {2, 2});
    Circle("round", {0, 5}, 1.0f);
    auto* edge = Object("edge", {-5, 0})->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{0, -1}, {0, 1}});
    // Expected distances are how far the circle's centre travels. The box's left face is at x 4,
    // so radius 0.5 stops at 3.5. At y 1.25 the centre is 0.25 above the box's top, so it meets
    // the corner (4, 1) when it is sqrt(0.25 - 0.0625) = sqrt(0.1875), about 0.433, short of x 4;
    // the normal is (-0.433, 0.25) / 0.5. The round shape begins at y 4, again giving 3.5,
    // although that direction has length 2: distance is in world units, not multiples of the
    // direction.
    const Case cases[] = {
        {"face of the box", {0, 0}, {1, 0}, 0.5f, 3.5f, {4, 0}, {-1, 0}},
        {"corner of the box",
         {0, 1.25f},
         {1, 0},
         0.5f,
         4.0f - std::sqrt(0.1875f),
         {4, 1},
         {-std::sqrt(0.75f), 0.5f}},
        {"circle", {0, 0}, {0, 2}, 0.5f, 3.5f, {0, 4}, {0, -1}},
        {"edge from the right", {0, 0}, {-1, 0}, 0.25f, 4.75f, {-5, 0}, {1, 0}},
        {"ray-thin circle cast", {0, 0}, {1, 0}, 0.0f, 4.0f, {4, 0}, {-1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit2D hit = Physics2D::CircleCast(c.origin, c.radius, c.direction);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.x, c.point.x, 1e-3f);
        EXPECT_NEAR(hit.point.y, c.point.y, 1e-3f);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-3f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-3f);
        // The centroid is the circle's centre at the moment of contact. Normalizing matters for
        // the direction (0, 2), which would otherwise put the centre at y 7 instead of 3.5.
        Vector2 centre = c.origin + c.direction.normalized() * hit.distance;
        EXPECT_NEAR(hit.centroid.x, centre.x, 1e-3f);
        EXPECT_NEAR(hit.centroid.y, centre.y, 1e-3f);
    }
    // Too short, or starting inside: no hit, or a hit at distance 0 against the direction.
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.5f, {1, 0}, 3.4f));
    // The centre at x 4.8 is already past the face at x 4, so the cast begins in overlap.
    RaycastHit2D inside = Physics2D::CircleCast({4.8f, 0}, 0.5f, {1, 0}, 10.0f);
    EXPECT_EQ(inside.collider->name(), "box");
    EXPECT_EQ(inside.distance, 0.0f);
    EXPECT_EQ(inside.fraction, 0.0f);
    EXPECT_EQ(inside.normal, Vector2(-1, 0));
}

// The boxes are made out of distance order, so creation order cannot pass for nearest first. From
// the origin their faces lie at 2.5 (near), 3.5 (hidden), 4.5 (middle) and 7.5 (far).
TEST_F(PhysicsTest, CastsListEveryHitNearestFirstWithinTheMask) {
    Box("far", {8, 0}, {1, 1}, 14);
    Box("near", {3, 0}, {1, 1}, 27);
    Box("middle", {5, 0}, {1, 3}, 14);
    Box("hidden", {4, 0}, {1, 1}, 2);  // Ignore Raycast
    int32_t walls = (1 << 14) | (1 << 27);
    struct Case {
        const char* what;
        std::vector<RaycastHit2D> hits;
        Names_t expected;
    };
    // The queries run while the table is being filled. A length of 4.6 just takes in middle at 4.5
    // and leaves out far. The line runs from x 10 back to x 2, so it meets the right-hand faces
    // and the order turns round: far at 1.5, middle at 4.5, near at 6.5. The circle at y 0.8
    // reaches down to 0.3, below the tops of near and far at 0.5, where a ray at the same height
    // would pass over them.
    const Case cases[] = {
        {"ray, default layers", Physics2D::RaycastAll({0, 0}, {1, 0}), {"near", "middle", "far"}},
        {"ray, one layer",
         Physics2D::RaycastAll({0, 0}, {1, 0}, Mathf::Infinity, 1 << 14),
         {"middle", "far"}},
        {"ray, all layers",
         Physics2D::RaycastAll({0, 0}, {1, 0}, 100, Physics2D::AllLayers),
         {"near", "hidden", "middle", "far"}},
        {"ray, cut short", Physics2D::RaycastAll({0, 0}, {1, 0}, 4.6f, walls), {"near", "middle"}},
        {"line", Physics2D::LinecastAll({10, 0}, {2, 0}, walls), {"far", "middle", "near"}},
        {"circle, wide enough to graze",
         Physics2D::CircleCastAll({0, 0.8f}, 0.5f, {1, 0}, 20, walls),
         {"near", "middle", "far"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Names(c.hits), c.expected);
        for (size_t i = 1; i < c.hits.size(); ++i) EXPECT_LE(c.hits[i - 1].distance, c.hits[i].distance);
    }
    // The fraction is the share of the line's length: 2.5 of 10 is 0.25. The shorter line below
    // ends at x 2, before the first face at 2.5.
    RaycastHit2D line = Physics2D::Linecast({0, 0}, {10, 0}, walls);
    EXPECT_EQ(line.collider->name(), "near");
    EXPECT_NEAR(line.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(line.fraction, 0.25f, 1e-4f);
    EXPECT_FALSE(Physics2D::Linecast({0, 0}, {2, 0}, walls));
}

TEST_F(PhysicsTest, RaycastUntilGivesTheNearestHitItAcceptsAsRaycastAllOrdersThem) {
    Box("near", {3, 0}, {1, 1}, 27);
    Box("first twin", {5, 0}, {1, 3}, 14);
    Box("second twin", {5, 0}, {1, 3}, 14);  // as near as the first: the earlier one comes first
    Box("far", {8, 0}, {1, 1}, 14);
    Box("beyond", {40, 0}, {1, 1}, 27);
    const int32_t walls = (1 << 14) | (1 << 27);
    // The inner lambda captures the name pointer by value, so it stays usable after the outer call
    // returns; the names passed here are string literals, which live as long as the program.
    const auto named = [](const char* name) {
        return [name](const Collider2D& c) { return c.name() == name; };
    };
    const auto onLayer = [](int layer) {
        return [layer](const Collider2D& c) { return c.sceneObject().layer() == layer; };
    };
    struct Case {
        const char* what;
        Vector2 origin;
        float distance;
        int32_t mask;
        std::function<bool(const Collider2D&)> stops;
        const char* expected;  // nullptr: no hit accepted
        // Whether the ray met a collider within its length and mask, even if the predicate refused
        // them all.
        bool anyHit;
    };
    // Along the ray the faces are at 2.5 (near), 4.5 (both twins), 7.5 (far) and 39.5 (beyond). A
    // length of 6 therefore ends before far, yet still meets near and the twins, so the flag is
    // true without an accepted hit. With the mask on layer 14 near is left out, but the other
    // boxes there still set the flag.
    const Case cases[] = {
        {"passes over the near wall", {0, 0}, 100, walls, onLayer(14), "first twin", true},
        {"passes over a refused twin as near", {0, 0}, 100, walls, named("second twin"), "second twin", true},
        {"far past what it refuses", {0, 0}, 100, walls, named("beyond"), "beyond", true},
        {"nothing accepted", {0, 0}, 100, walls, [](const Collider2D&) { return false; }, nullptr, true},
        {"cut short", {0, 0}, 6, walls, named("far"), nullptr, true},
        {"outside the mask", {0, 0}, 100, 1 << 14, named("near"), nullptr, true},
        {"nothing in the mask", {0, 0}, 100, 1 << 9, onLayer(9), nullptr, false},
        {"starting inside", {3, 0}, 100, walls, named("near"), "near", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
        // fails the check.
        bool any = !c.anyHit;
        const RaycastHit2D hit = Physics2D::RaycastUntil(c.origin, {1, 0}, c.distance, c.mask, c.stops, &any);
        EXPECT_EQ(any, c.anyHit);
        ASSERT_EQ(static_cast<bool>(hit), c.expected != nullptr);
        if (!hit) continue;
        EXPECT_EQ(hit.collider->name(), c.expected);
        // The same record RaycastAll lists for that collider.
        const std::vector<RaycastHit2D> all = Physics2D::RaycastAll(c.origin, {1, 0}, c.distance, c.mask);
        // Looked up by collider rather than taken from the front, because the accepted hit may lie
        // behind ones the predicate refused.
        const auto same = std::find_if(all.begin(), all.end(),
                                       [&](const RaycastHit2D& h) { return h.collider == hit.collider; });
        ASSERT_NE(same, all.end());
        EXPECT_EQ(hit.distance, same->distance);
        EXPECT_EQ(hit.point, same->point);
        EXPECT_EQ(hit.normal, same->normal);
    }
}

// Told that on a layer only the colliders of one object and its parents can end the ray, the cast
// gives what the full search gives: targets in front are passed, walls end it, and whether it met
// anything at all is still known when it reached nothing.
TEST_F(PhysicsTest, RaycastUntilSearchingOneLayerForAnObjectAloneAnswersAsTheFullSearch) {
    const int targets = 13, wall = 14;
    SceneObject* parent = Make("parent");
    parent->transform().SetPosition({8, 0, 0});
    parent->SetLayer(targets);
    parent->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    SceneObject* target = Make("target", &parent->transform());
    // A local offset from the parent at (8, 0), which puts the target at (10, 0) in the world.
    target->transform().SetLocalPosition({2, 0, 0});
    target->SetLayer(targets);
    target->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    Circle("other", {4, 0}, 0.5f, targets);
    Circle("aside", {4, 3}, 0.5f, targets);
    Box("wall", {6, 2}, {0.5f, 1}, wall);
    const int32_t mask = (1 << targets) | (1 << wall);
    // This must agree with the last two arguments of the shorter search below: off the targets
    // layer any collider ends the ray, and on it just those the target hangs from or owns. If the
    // two differed, the searches would be answering different questions.
    const auto stops = [&](const Collider2D& c) {
        return c.sceneObject().layer() != targets || target->transform().IsChildOf(c.transform());
    };
    struct Case {
        const char* what;
        Vector2 origin, direction;
        float distance;
    };
    // At y 0 the ray passes other at 3.5 and ends on the parent at 7.7, before the target. A
    // length of 3 stops short of them all. At y 2 the wall's face is at 5.75. At y 3 the ray meets
    // aside at 3.5 and refuses it, so there is no hit but the flag is set. The ray of no length
    // starts at the centre of other.
    const Case cases[] = {
        {"through another target to the parent", {0, 0}, {1, 0}, 20},
        {"cut short before the target", {0, 0}, {1, 0}, 3},
        {"a wall in front", {0, 2}, {1, 0}, 20},
        {"past another target only", {0, 3}, {1, 0}, 20},
        {"nothing at all", {0, -3}, {1, 0}, 20},
        {"starting inside the target", {10, 0}, {-1, 0}, 20},
        {"no length", {4, 0}, {1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool fullAny = false, shortAny = false;
        const RaycastHit2D full =
            Physics2D::RaycastUntil(c.origin, c.direction, c.distance, mask, stops, &fullAny);
        const RaycastHit2D brief = Physics2D::RaycastUntil(c.origin, c.direction, c.distance, mask, stops,
                                                           &shortAny, 1 << targets, target->transform());
        EXPECT_EQ(shortAny, fullAny);
        // Compared as plain pointers with no check for a hit first, so two misses are compared as
        // well and nothing is dereferenced.
        EXPECT_EQ(brief.collider.get(), full.collider.get());
        EXPECT_EQ(brief.distance, full.distance);
        EXPECT_EQ(brief.point, full.point);
        EXPECT_EQ(brief.normal, full.normal);
    }
    // The cases meet each outcome.
    bool any = false;
    // The loop shows just that the two searches agree, which they would also do if both found
    // nothing. These calls pin the answers themselves: a hit on the parent, a miss that met
    // something, and a miss that met nothing.
    EXPECT_EQ(
        Physics2D::RaycastUntil({0, 0}, {1, 0}, 20, mask, stops, &any, 1 << targets, target->transform())
            .collider->name(),
        "parent");
    EXPECT_FALSE(
        Physics2D::RaycastUntil({0, 3}, {1, 0}, 20, mask, stops, &any, 1 << targets, target->transform()));
    EXPECT_TRUE(any);
    EXPECT_FALSE(
        Physics2D::RaycastUntil({0, -3}, {1, 0}, 20, mask, stops, &any, 1 << targets, target->transform()));
    EXPECT_FALSE(any);
}

// A ray that starts inside colliders meets each of them once, at its origin and against its
// direction, before anything else, whichever of their shapes it crosses on its way out.
TEST_F(PhysicsTest, RaysStartingInsideMeetThoseCollidersFirstAndOnce) {
    SceneObject* wall = Object("wall", {0, 0}, 14);
    wall->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    wall->AddComponent<CompositeCollider2D>();
    // The pieces at x 2 and 4 lie ahead on the ray but belong to the same composite as the piece
    // it starts in, so they must not add further hits for the wall.
    for (float x : {0.0f, 2.0f, 4.0f}) {
        SceneObject* piece = Make("piece", &wall->transform());
        piece->transform().SetLocalPosition({x, 0, 0});
        piece->AddComponent<BoxCollider2D>()->SetUsedByComposite(true);
    }
    Box("crate", {0.2f, 0}, {1, 1}, 27);
    Box("post", {7, 0}, {1, 1}, 27);
    const int32_t mask = (1 << 14) | (1 << 27);

    const std::vector<RaycastHit2D> all = Physics2D::RaycastAll({0.1f, 0}, {1, 0}, 20, mask);
    // Wall and crate tie at distance 0 and are listed with the earlier-made one first. Post
    // follows, with its face at x 6.5.
    EXPECT_EQ(Names(all), (Names_t{"wall", "crate", "post"}));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(all[i].distance, 0.0f);
        EXPECT_EQ(all[i].point, Vector2(0.1f, 0));
        EXPECT_EQ(all[i].normal, Vector2(-1, 0));
    }
    EXPECT_EQ(Physics2D::Raycast({0.1f, 0}, {1, 0}, 20, mask).collider->name(), "wall");
    const auto notWall = [](const Collider2D& c) { return c.name() != "wall"; };
    EXPECT_EQ(Physics2D::RaycastUntil({0.1f, 0}, {1, 0}, 20, mask, notWall, nullptr).collider->name(),
              "crate");
    const auto onlyPost = [](const Collider2D& c) { return c.name() == "post"; };
    // Both colliders around the origin are refused, so the search has to go on past distance 0:
    // from x 0.1 to post's face at 6.5 is 6.4.
    const RaycastHit2D post = Physics2D::RaycastUntil({0.1f, 0}, {1, 0}, 20, mask, onlyPost, nullptr);
    ASSERT_TRUE(post);
    EXPECT_NEAR(post.distance, 6.4f, 1e-4f);
}

TEST_F(PhysicsTest, OverlapsFindExactShapesInCreationOrder) {
    Box("square", {0, 0}, {2, 2}, 8);
    Circle("disc", {3, 0}, 1.0f, 9);
    auto* capsule = Object("capsule", {0, 4}, 10)->AddComponent<CapsuleCollider2D>();
    // A width of 1 gives end caps of radius 0.5. With a height of 3 around y 4 the upper cap is
    // centred at (0, 5) and tops out at 5.5.
    capsule->SetSize({1, 3});
    auto* polygon = Object("notched", {6, 4}, 11)->AddComponent<PolygonCollider2D>();
    // A U shape: the notch between x 5.5..6.5 above y 4 is open.
    polygon->SetPath(0, {{-1, -1}, {1, -1}, {1, 1}, {0.5f, 1}, {0.5f, 0}, {-0.5f, 0}, {-0.5f, 1}, {-1, 1}});
    struct Case {
        const char* what;
        std::vector<Collider2D*> found;
        Names_t expected;
    };
    // The probes sit close to the true outlines, where a bounding box would answer differently.
    // The circle at (1.5, 0) reaches x 0.95 and 2.05, just over the square's edge at 1 and the
    // disc's at 2. From (1.5, 1.5) the square's corner is about 0.707 away, more than 0.6. The
    // point (0.45, 5.45) is about 0.636 from the capsule's cap centre, outside its radius of 0.5,
    // while (0, 5.45) is 0.45 away and inside.
    const Case cases[] = {
        {"point in the box", Physics2D::OverlapPointAll({0.9f, 0.9f}), {"square"}},
        {"point just past a corner of the box", Physics2D::OverlapPointAll({1.05f, 1.05f}), {}},
        {"circle reaching both", Physics2D::OverlapCircleAll({1.5f, 0}, 0.55f), {"square", "disc"}},
        {"circle masked to the disc", Physics2D::OverlapCircleAll({1.5f, 0}, 0.55f, 1 << 9), {"disc"}},
        {"circle short of the box corner", Physics2D::OverlapCircleAll({1.5f, 1.5f}, 0.6f), {}},
        {"capsule's rounded end", Physics2D::OverlapPointAll({0, 5.45f}), {"capsule"}},
        {"beside the capsule's end", Physics2D::OverlapPointAll({0.45f, 5.45f}), {}},
        {"polygon's notch is empty", Physics2D::OverlapPointAll({6, 4.5f}), {}},
        {"polygon's arm", Physics2D::OverlapPointAll({6.75f, 4.5f}), {"notched"}},
        {"box probe turned 45 degrees", Physics2D::OverlapBoxAll({2.2f, 2.2f}, {1.2f, 1.2f}, 45), {}},
        {"box probe covering everything",
         Physics2D::OverlapBoxAll({3, 2}, {10, 10}, 0),
         {"square", "disc", "capsule", "notched"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Names(c.found), c.expected);
    }
    // The single form gives the first entry of the full list, here the collider made first.
    EXPECT_EQ(Physics2D::OverlapBox({3, 2}, {10, 10}, 0)->name(), "square");
}

TEST_F(PhysicsTest, RayIntersectionTakesEachColliderAtItsOwnDepth) {
    BoxCollider2D* back = Box("back", {0, 0}, {4, 4});
    // Box takes a flat position, so the depth is set afterwards. Being made first but lying
    // deeper, back also shows that the hits are ordered by distance: 10 to front at z 0, then 15
    // to back at z 5.
    back->transform().SetPosition({0, 0, 5});
    Box("front", {0, 0}, {4, 4});
    Box("aside", {10, 0}, {1, 1});
    std::vector<RaycastHit2D> hits = Physics2D::GetRayIntersectionAll(Ray({0.5f, 0.5f, -10}, {0, 0, 1}));
    EXPECT_EQ(Names(hits), (Names_t{"front", "back"}));
    EXPECT_NEAR(hits[0].distance, 10.0f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 15.0f, 1e-4f);
    // A reach of 12 ends between the two depths. The ray below at x 5 passes between front, which
    // ends at x 2, and aside, which begins at 9.5.
    EXPECT_EQ(Physics2D::GetRayIntersection(Ray({0.5f, 0.5f, -10}, {0, 0, 1}), 12.0f).collider->name(),
              "front");
    EXPECT_FALSE(Physics2D::GetRayIntersection(Ray({5, 0, -10}, {0, 0, 1})));
}

TEST_F(PhysicsTest, QueriesFollowMovedTransformsWithoutResyncingTheRest) {
    std::vector<BoxCollider2D*> crates;
    for (int i = 0; i < 50; ++i) crates.push_back(Box("crate", {static_cast<float>(2 * i), 0}));
    PhysicsScene2D* scene = PhysicsScene2D::Current();
    // The first query brings all the new crates up to date, so the count is read after it; read
    // earlier, it would mix that work into the later comparisons. Crate 5 stands at x 10.
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), crates[5]);
    uint64_t synced = scene->bodiesSynced();

    // Queries after queries, nothing moved: no body is touched.
    for (int i = 0; i < 10; ++i) Physics2D::Raycast({-5, 0}, {1, 0});
    EXPECT_EQ(scene->bodiesSynced(), synced);

    // One crate moved by game code: that body alone is brought up to date, and the next query
    // sees it.
    crates[5]->transform().SetPosition({10, 7});
    EXPECT_EQ(Physics2D::OverlapPoint({10, 7}), crates[5]);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), nullptr);
    EXPECT_EQ(scene->bodiesSynced(), synced + 1);
    // Written again where it is: nothing to bring up to date.
    crates[5]->transform().SetPosition({10, 7});
    crates[6]->transform().SetPosition(crates[6]->transform().position());
    EXPECT_EQ(Physics2D::OverlapPoint({10, 7}), crates[5]);
    EXPECT_EQ(scene->bodiesSynced(), synced + 1);

    // A scale change reshapes it; setters reshape at once.
    crates[5]->transform().SetLocalScale({3, 1, 1});
    // Three times as wide, the crate spans x 8.5 to 11.5; at its old width it ended at 10.5 and
    // the probe would miss.
    EXPECT_EQ(Physics2D::OverlapPoint({11.2f, 7}), crates[5]);
    // Crate 6 stands at (12, 0), so a height of 5 lifts its top from 0.5 to 2.5, above the probe
    // at 2.2.
    crates[6]->SetSize({1, 5});
    EXPECT_EQ(Physics2D::OverlapPoint({12, 2.2f}), crates[6]);
    EXPECT_NEAR(crates[6]->bounds().size().y, 5.0f, 1e-4f);
}

// Queries find bodies and colliders wherever a change above them moved them, whether the
// transforms' list of changes was kept whole, ran past its cap, or holds one destroyed since.
TEST_F(PhysicsTest, QueriesFollowChangesAboveBodiesAndColliders) {
    struct Case {
        const char* what;
        int unrelatedChanges;
        bool destroyChanged;
    };
    const Case cases[] = {
        {"a few changes", 3, false},
        {"more changes than the list keeps", static_cast<int>(Transform::kChangedListCap) + 5, false},
        {"a changed transform destroyed before the query", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // level > hero (body) > arm > hitbox (collider)
        SceneObject* level = Make("level");
        SceneObject* hero = Make("hero", &level->transform());
        hero->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        SceneObject* arm = Make("arm", &hero->transform());
        SceneObject* hitbox = Make("hitbox", &arm->transform());
        auto* box = hitbox->AddComponent<BoxCollider2D>();
        box->SetSize({0.5f, 0.5f});
        BoxCollider2D* crate = Box("crate", {-20, 0});
        // Querying before the changes gives the shapes a place to move from; without it the later
        // queries could be right simply by building everything afresh.
        EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);

        SceneObject* scratch = Make("scratch");
        // These changes come before the moves that matter, so in the case beyond the cap the list
        // has already run over when level and crate are moved.
        for (int i = 0; i < c.unrelatedChanges; ++i) {
            SceneObject* o = Make("unrelated", &scratch->transform());
            o->transform().SetLocalPosition({1, 0, 0});
        }
        // Moves the body and the collider through an ancestor, without writing to either one's own
        // transform.
        level->transform().SetPosition({5, 0, 0});
        crate->transform().SetPosition({-20, 3, 0});
        if (c.destroyChanged) Object::DestroyImmediate(scratch);
        EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), box);
        EXPECT_EQ(Physics2D::OverlapPoint({-20, 3}), crate);

        // The arm sits between body and collider, so the hitbox shifts relative to a body that
        // stays where it is. Level's offset of 5 and this offset of 2 put it at (5, 2).
        arm->transform().SetLocalPosition({0, 2, 0});
        EXPECT_EQ(Physics2D::OverlapPoint({5, 2}), box);
        EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);
        // The cases share one scene, so a hitbox or crate left behind could answer the next case's
        // probes. Scratch is removed below unless the case has already destroyed it.
        Object::DestroyImmediate(level);
        Object::DestroyImmediate(&crate->sceneObject());
        if (!c.destroyChanged) Object::DestroyImmediate(scratch);
    }
}

// Queries look only at the layers their masks name, and follow at once what changes a shape's
// layer, place or presence between steps.
TEST_F(PhysicsTest, QueriesByLayerFollowLayersBodiesAndSteps) {
    CircleCollider2D* ball = Circle("ball", {0, 0}, 0.5f, 3);
    Rigidbody2D* body = Body(ball, RigidbodyType2D::Kinematic);
    Box("wall", {4, 0}, {1, 4}, 5);
    // Casts to the right against a single layer and turns a miss into "none", so hits and misses
    // can both be compared as names.
    const auto first = [](Vector2 from, int layer) {
        RaycastHit2D hit = Physics2D::Raycast(from, {1, 0}, 20.0f, 1 << layer);
        return hit ? hit.collider->name() : std::string("none");
    };
    EXPECT_EQ(first({-5, 0}, 3), "ball");
    EXPECT_EQ(first({-5, 0}, 4), "none");
    EXPECT_EQ(first({-5, 0}, 5), "wall");

    // A layer changed between steps counts for the next query.
    ball->sceneObject().SetLayer(4);
    EXPECT_EQ(first({-5, 0}, 3), "none");
    EXPECT_EQ(first({-5, 0}, 4), "ball");
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 4), ball);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 3), nullptr);

    // Out of the simulation it is met by nothing; back in, where its transform went meanwhile.
    body->SetSimulated(false);
    EXPECT_EQ(first({-5, 0}, 4), "none");
    // Moved while out of the simulation; turning it back on must place the shape here and not
    // where it was when it left.
    ball->transform().SetPosition({0, 2, 0});
    body->SetSimulated(true);
    EXPECT_EQ(first({-5, 2}, 4), "ball");
    EXPECT_EQ(first({-5, 0}, 4), "none");

    // Moved by the step, reshaped, switched off and on.
    body->SetVelocity({0, -50});
    Step();
    EXPECT_EQ(first({-5, 1}, 4), "ball");
    EXPECT_EQ(first({-5, 2}, 4), "none");
    // Around (0, 1) the larger radius reaches down to y -1 and covers the probe at -0.5, which the
    // old radius, ending at 0.5, did not.
    ball->SetRadius(2.0f);
    EXPECT_EQ(Physics2D::OverlapCircle({0, -0.5f}, 0.1f, 1 << 4), ball);
    ball->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 1}, 0.1f, 1 << 4), nullptr);
    ball->SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 1}, 0.1f, 1 << 4), ball);
}

}  // namespace
