// Queries of PhysicsScene2D: casts and overlaps against exact shapes.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/physics/PhysicsSceneImpl.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Slack of the box the candidates are gathered in.
constexpr float kMargin = 1e-4f;

// The mask is taken as unsigned so that -1 selects all 32 layers and bit 31 works like the rest.
// Layer 3 tests bit 8. The layer must lie in 0 to 31, since a larger shift is undefined.
bool InMask(const Collider2D& collider, int32_t layerMask) {
    int layer = collider.sceneObject().layer();
    return (static_cast<uint32_t>(layerMask) & (1u << layer)) != 0;
}

// A collider whose destruction is under way no longer counts.
bool Live(const Collider2D& collider) {
    return !collider.IsDestroyed() && !collider.sceneObject().IsDestroyed();
}

// The collider a fixture reports when it passes the mask, else nullptr.
Collider2D* Reported(b2Fixture* fixture, int32_t layerMask) {
    // A fixture can report another collider than the one it was built for, as when a composite
    // takes it in. Liveness and layer are therefore read from the reported collider, not from the
    // fixture's own.
    ColliderEntry* entry = EntryOf(fixture);
    if (!entry || !entry->reported) return nullptr;
    Collider2D* c = entry->reported;
    return Live(*c) && InMask(*c, layerMask) ? c : nullptr;
}

// Orders by instance id rather than by address, so equal scenes give equal results from run to
// run. It also settles ties between hits at the same distance.
bool Earlier(const Collider2D* a, const Collider2D* b) {
    return a->InstanceId() < b->InstanceId();
}

// The corners may come in any order, as a cast can run left or down. With lo (3, 0), hi (1, 2) and
// margin 0.5 the box runs from (0.5, -0.5) to (3.5, 2.5).
b2AABB Box(b2Vec2 lo, b2Vec2 hi, float margin) {
    b2AABB box;
    box.lowerBound = {std::min(lo.x, hi.x) - margin, std::min(lo.y, hi.y) - margin};
    box.upperBound = {std::max(lo.x, hi.x) + margin, std::max(lo.y, hi.y) + margin};
    return box;
}

// Calls `visit` with each fixture on a layer of the mask whose box meets `box`, keeping nothing.
template <typename Visit>
void ForEachCandidate(const PhysicsScene2D::Impl& impl, int32_t layerMask, const b2AABB& box, Visit&& visit) {
    impl.index.Query(static_cast<uint32_t>(layerMask), box, visit);
}

// Sorts nearest first (ties in creation order) and keeps one hit per collider.
void SortNearestFirst(std::vector<RaycastHit2D>& hits) {
    // Distances are compared exactly, with no tolerance, because a tolerance would not give a
    // consistent order. Hits of one collider at one distance compare equal, and the stable sort
    // leaves them in the order they were found.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return Earlier(a.collider.get(), b.collider.get());
    });
}

// Sorting comes first, so the hit kept for a collider with several fixtures is its nearest.
// Without `all` the loop ends after the first hit, and the result holds one hit or none.
std::vector<RaycastHit2D> NearestFirst(std::vector<RaycastHit2D> hits, bool all) {
    SortNearestFirst(hits);
    std::vector<RaycastHit2D> unique;
    for (const RaycastHit2D& hit : hits) {
        bool seen = std::any_of(unique.begin(), unique.end(),
                                [&](const RaycastHit2D& u) { return u.collider == hit.collider; });
        if (!seen) unique.push_back(hit);
        if (!all && !unique.empty()) break;
    }
    return unique;
}

// A collider with several fixtures can be gathered more than once. std::unique drops only
// neighbours, so the sort has to put equal pointers side by side first.
std::vector<Collider2D*> CreationOrder(std::vector<Collider2D*> out) {
    std::sort(out.begin(), out.end(), Earlier);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The smallest t in [0, limit] where o + t d (d unit) reaches distance r from c.
std::optional<float> RayCircle(b2Vec2 o, b2Vec2 d, b2Vec2 c, float r, float limit) {
    // Solves t² + 2bt + cc = 0 for the nearer root. From (0, 0) along (1, 0) to a circle at (5, 0)
    // of radius 1: b is -5, cc is 24, disc is 1 and t is 4.
    b2Vec2 m = o - c;
    float b = b2Dot(m, d);
    float cc = b2Dot(m, m) - r * r;
    // The start is outside and the circle lies behind it, so both roots would be negative.
    if (cc > 0.0f && b > 0.0f) return std::nullopt;
    float disc = b * b - cc;
    if (disc < 0.0f) return std::nullopt;
    float t = -b - std::sqrt(disc);
    // The start is inside the circle or on it, where the nearer root lies behind; the ray then
    // hits at once.
    if (t < 0.0f) t = 0.0f;
    if (t > limit) return std::nullopt;
    return t;
}

// Where o + t d (d unit) crosses the segment p-q, t in [0, limit].
std::optional<float> RaySegment(b2Vec2 o, b2Vec2 d, b2Vec2 p, b2Vec2 q, float limit) {
    // Both unknowns come from cross products: t along the ray, u along the segment. From (0, 0)
    // along (1, 0) to the segment (3, -1)-(3, 1): denom is 2, t is 6 / 2 = 3 and u is 1 / 2, the
    // middle.
    b2Vec2 e = q - p;
    float denom = b2Cross(d, e);
    // A ray parallel to the segment, or a segment of no length, has no single crossing. In a sweep
    // the corner circles cover such cases.
    if (std::fabs(denom) < 1e-12f) return std::nullopt;
    b2Vec2 w = p - o;
    float t = b2Cross(w, e) / denom;
    float u = b2Cross(w, d) / denom;
    if (t < 0.0f || t > limit || u < 0.0f || u > 1.0f) return std::nullopt;
    return t;
}

// `t` is how far the centre travels until contact, `point` lies on the fixture's surface and
// `normal` points from there toward the circle.
struct SweepHit {
    float t;
    b2Vec2 point;
    b2Vec2 normal;
};

// A circle of radius r swept from o along unit d against a fixture it does not start in.
std::optional<SweepHit> SweepCircle(b2Fixture* fixture, b2Vec2 o, b2Vec2 d, float r, float limit) {
    // Sweeping a circle equals casting its centre as a ray against the shape grown by r: each side
    // moves out by r and each corner becomes a circle of radius r. The earliest of these hits
    // wins. CircleCast rules out a starting overlap before it calls this.
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    std::optional<SweepHit> best;
    auto consider = [&](std::optional<float> t, b2Vec2 point, b2Vec2 normal) {
        if (t && (!best || *t < best->t)) best = SweepHit{*t, point, normal};
    };
    auto corner = [&](b2Vec2 v) {
        std::optional<float> t = RayCircle(o, d, v, r, limit);
        if (!t) return;
        b2Vec2 centre = o + *t * d;
        b2Vec2 n = centre - v;
        n.Normalize();
        consider(t, v, n);
    };
    auto side = [&](b2Vec2 p, b2Vec2 q, b2Vec2 n) {
        // A side is hit only from the front, so one the sweep leaves or runs along is skipped. `n`
        // must be a unit vector, since it also sets how far the side is moved.
        if (b2Dot(d, n) >= 0.0f) return;
        std::optional<float> t = RaySegment(o, d, p + r * n, q + r * n, limit);
        // The centre stops r short of the side, and stepping back along the normal gives the
        // contact. With r 0.5 and a side at x = 2 facing left, a sweep from the origin along x has
        // t 1.5 and touches at (2, 0).
        if (t) consider(t, o + *t * d - r * n, n);
    };
    const b2Shape* shape = fixture->GetShape();
    switch (shape->GetType()) {
        case b2Shape::e_circle: {
            const auto* circle = static_cast<const b2CircleShape*>(shape);
            b2Vec2 c = b2Mul(xf, circle->m_p);
            // Growing the circle by r lets the swept circle be treated as a point. The contact is
            // then placed on the circle's own radius, not on the grown one.
            std::optional<float> t = RayCircle(o, d, c, circle->m_radius + r, limit);
            if (t) {
                b2Vec2 centre = o + *t * d;
                b2Vec2 n = centre - c;
                n.Normalize();
                consider(t, c + circle->m_radius * n, n);
            }
            break;
        }
        case b2Shape::e_polygon: {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            int n = polygon->m_count;
            for (int i = 0; i < n; ++i) {
                b2Vec2 p = b2Mul(xf, polygon->m_vertices[i]);
                b2Vec2 q = b2Mul(xf, polygon->m_vertices[(i + 1) % n]);
                // A normal is a direction, so it takes the body's rotation without its position.
                // Each vertex is the start of one side, so testing `p` alone covers every corner
                // once.
                side(p, q, b2Mul(xf.q, polygon->m_normals[i]));
                corner(p);
            }
            break;
        }
        case b2Shape::e_edge: {
            const auto* edge = static_cast<const b2EdgeShape*>(shape);
            b2Vec2 p = b2Mul(xf, edge->m_vertex1), q = b2Mul(xf, edge->m_vertex2);
            // An edge has no inside and can be hit from either face, so it is tested once with
            // each normal. For an edge of no length the normal stays zero, both sides are skipped
            // and the corners alone can be hit.
            b2Vec2 normal = b2Cross(q - p, 1.0f);
            normal.Normalize();
            side(p, q, normal);
            side(q, p, -normal);
            corner(p);
            corner(q);
            break;
        }
        default:
            break;
    }
    return best;
}

// As a `stops` predicate it makes the first collider met end the ray, which is how a plain
// nearest-hit cast is asked for.
bool StopsAll(const Collider2D&) {
    return true;
}

// The hits of one ray, layer tested before shape. With `stops`, the ray is cut short past the
// nearest hit it accepts: by a slack far above the rounding of a hit's distance, so that no hit
// left out could sort before that one.
struct RayGather {
    int32_t mask = 0;
    // Null means that every hit is wanted and the ray is never shortened.
    const std::function<bool(const Collider2D&)>* stops = nullptr;
    Vector2 origin;
    b2Vec2 p1, p2, unit;
    float slack = 0.0f;  // as a part of the cast's length
    float castLength = 0.0f;
    size_t inside = 0;  // the first hits, those of colliders the ray starts in, found so far
    std::vector<RaycastHit2D>* hits = nullptr;

    // Gives the fraction up to which the cast still has to look, never beyond the limit it had.
    // With limit 1, a stopping hit at 0.25 and slack 0.001 the cast goes on to 0.251.
    float Clip(float fraction, const Collider2D& collider, float limit) const {
        return stops && (*stops)(collider) ? std::min(limit, fraction + slack) : limit;
    }
    // A collider may have several fixtures. Once the ray is known to start in one of them, a
    // farther hit on another is not added.
    bool StartsIn(const Collider2D* collider) const {
        const auto end = hits->begin() + static_cast<std::ptrdiff_t>(inside);
        return std::find_if(hits->begin(), end,
                            [&](const RaycastHit2D& h) { return h.collider.get() == collider; }) != end;
    }
    // A hit at the origin, on a collider the ray starts in; gives the cast's new limit.
    float StartIn(Collider2D& collider, float limit) {
        RaycastHit2D hit;
        hit.collider = &collider;
        hit.point = hit.centroid = origin;
        hit.normal = {-unit.x, -unit.y};
        // Hits at the origin form one block at the front of `hits`, and `inside` is its length.
        // StartsIn searches just that block, so the insertion and the count have to change
        // together.
        hits->insert(hits->begin() + static_cast<std::ptrdiff_t>(inside++), hit);
        // The limit drops to the slack, not to zero, so other colliders that also hold the origin
        // are still found and the tie is settled by creation order.
        return Clip(0.0f, collider, limit);
    }
    // Called by the tree for each fixture whose box the ray meets. The returned value is the new
    // limit of the cast, so handing back input.maxFraction means the fixture is ignored and the
    // cast goes on unchanged.
    float operator()(const b2RayCastInput& input, b2Fixture* fixture) {
        Collider2D* collider = Reported(fixture, mask);
        if (!collider) return input.maxFraction;
        // The cast walks every shape whose box holds its start: those the ray starts in are found
        // here, which the physics world's own cast passes over.
        const b2AABB box = FixtureBox(*fixture);
        // The box comparison is cheap and spares most fixtures the exact point test.
        if (box.lowerBound.x <= p1.x && p1.x <= box.upperBound.x && box.lowerBound.y <= p1.y &&
            p1.y <= box.upperBound.y && fixture->TestPoint(p1))
            return StartIn(*collider, input.maxFraction);
        b2RayCastOutput out;
        if (!fixture->RayCast(&out, input, 0) || StartsIn(collider)) return input.maxFraction;
        b2Vec2 point = p1 + out.fraction * (p2 - p1);
        RaycastHit2D hit;
        hit.collider = collider;
        hit.point = hit.centroid = {point.x, point.y};
        hit.normal = {out.normal.x, out.normal.y};
        // Measured from the point, not the fraction, which loses precision on long casts.
        hit.distance = Vector2::Distance(origin, hit.point);
        // castLength is above zero here, because GatherRay sends rays of no length through
        // PointGather instead.
        hit.fraction = hit.distance / castLength;
        hits->push_back(hit);
        // The limit is in the tree's own measure, so it is cut by the fraction of the shape's cast
        // and not by the one stored in the hit.
        return Clip(out.fraction, *collider, input.maxFraction);
    }
};

// Stands in for the ray when the cast has no length: there is no path to walk, so each candidate
// is tested for holding the origin. The given direction still supplies the normal.
struct PointGather {
    RayGather* ray;
    Vector2 direction;
    float maxFraction = 1.0f;
    void operator()(b2Fixture* fixture) {
        Collider2D* collider = Reported(fixture, ray->mask);
        if (!collider || !fixture->TestPoint(ray->p1)) return;
        RaycastHit2D hit;
        hit.collider = collider;
        hit.point = hit.centroid = ray->origin;
        hit.normal = -direction;
        ray->hits->push_back(hit);
        maxFraction = ray->Clip(0.0f, *collider, maxFraction);
    }
};

// Leaves `hits` empty but keeps its memory for the next cast, and returns a default hit when none
// is accepted. `stops` was already asked while the ray was cut short, so it must give the same
// answer again for the same collider.
RaycastHit2D FirstAccepted(std::vector<RaycastHit2D>& hits,
                           const std::function<bool(const Collider2D&)>& stops) {
    SortNearestFirst(hits);
    RaycastHit2D first;
    for (const RaycastHit2D& hit : hits)
        if (stops(*hit.collider)) {
            first = hit;
            break;
        }
    hits.clear();
    return first;
}

}  // namespace

// Adds hits unsorted, and possibly several for one collider; callers sort and filter them. `hits`
// must be empty on entry, because those at the origin are inserted from its very start. With
// `stoppersFrom`, the layers of `onlyMask` are searched only on that transform and its parents.
void PhysicsScene2D::Impl::GatherRay(Vector2 origin, Vector2 direction, float distance, int32_t layerMask,
                                     const std::function<bool(const Collider2D&)>* stops,
                                     std::vector<RaycastHit2D>& hits, int32_t onlyMask,
                                     const Transform* stoppersFrom) {
    float length = direction.magnitude();
    // Written as a negated test so that a NaN length is refused as well. A direction of zero or
    // infinite length adds no hits.
    if (!(length > 0.0f) || !std::isfinite(length)) return;
    if (std::isnan(distance) || distance < 0.0f) distance = 0.0f;
    float castLength = std::min(distance, Physics2D::MaxCastDistance);
    b2Vec2 d{direction.x / length, direction.y / length};
    // The index and the placed colliders are read below, so pending changes have to reach them
    // first.
    Sync();

    RayGather ray;
    ray.mask = layerMask;
    ray.stops = stops;
    ray.origin = origin;
    ray.p1 = {origin.x, origin.y};
    ray.p2 = ray.p1 + castLength * d;
    ray.unit = d;
    ray.castLength = castLength;
    const float reach =
        std::max({1.0f, std::fabs(ray.p1.x), std::fabs(ray.p1.y), std::fabs(ray.p2.x), std::fabs(ray.p2.y)});
    // Rounding grows with the size of the coordinates, so the slack is set by the largest one and
    // then turned into a part of the cast. From (0, 0) to (1000, 0) it is 0.1 units, or 0.0001 of
    // the length.
    ray.slack = castLength > 0.0f ? 1e-4f * reach / castLength : 1.0f;
    ray.hits = &hits;

    // Colliders the ray starts in are hit at its origin: the cast finds them on its way, and a
    // ray of no length asks for its point.
    if (castLength > 0.0f) {
        b2RayCastInput input;
        input.p1 = ray.p1;
        input.p2 = ray.p2;
        input.maxFraction = 1.0f;
        if (!stoppersFrom) {
            index.RayCast(static_cast<uint32_t>(layerMask), input, ray);
            return;
        }
        // The limit this pass ends with carries over, so the fixtures checked next are not
        // searched beyond a stop already found.
        input.maxFraction = index.RayCast(static_cast<uint32_t>(layerMask & ~onlyMask), input, ray);
        // The fixtures that report a collider of the transform or its parents (a composite's
        // take in those merged into it), as the trees would have given them.
        for (const Transform* t = stoppersFrom; t; t = t->parent()) {
            const auto at = placed.find(t);
            if (at == placed.end()) continue;
            for (const ColliderEntry* own : at->second.colliders) {
                // Colliders merged into another are skipped, as they are reached through the one
                // that reports them. Only `onlyMask` is tested here; `ray` itself applies the full
                // layer mask to each fixture.
                if (own->reported != own->collider || !own->body || !own->body->Enabled() ||
                    !InMask(*own->collider, onlyMask))
                    continue;
                for (const ColliderEntry* merged : own->body->colliders) {
                    if (merged->reported != own->collider) continue;
                    for (const auto& [part, fixtures] : merged->parts)
                        for (b2Fixture* fixture : fixtures) {
                            const float value = ray(input, fixture);
                            // No tree drives these calls, so the limit has to be narrowed by hand
                            // after each fixture.
                            if (value >= 0.0f && value < input.maxFraction) input.maxFraction = value;
                        }
                }
            }
        }
        return;
    }
    PointGather start;
    start.ray = &ray;
    start.direction = {d.x, d.y};
    ForEachCandidate(*this, layerMask, Box(ray.p1, ray.p1, kMargin), start);
}

std::vector<RaycastHit2D> PhysicsScene2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                                  int32_t layerMask, bool all) {
    // GatherRay takes a pointer to the predicate, and a static one is built once rather than for
    // each cast.
    static const std::function<bool(const Collider2D&)> kFirst = StopsAll;
    std::vector<RaycastHit2D> hits;
    impl_->GatherRay(origin, direction, distance, layerMask, all ? nullptr : &kFirst, hits);
    return NearestFirst(std::move(hits), all);
}

RaycastHit2D PhysicsScene2D::RaycastUntil(Vector2 origin, Vector2 direction, float distance,
                                          int32_t layerMask,
                                          const std::function<bool(const Collider2D&)>& stops, bool* anyHit) {
    // The buffer is shared by all RaycastUntil calls on this scene to save allocations. `stops`
    // runs while it is in use, so it must not itself call RaycastUntil on the same scene.
    std::vector<RaycastHit2D>& hits = impl_->rayHits;
    hits.clear();
    impl_->GatherRay(origin, direction, distance, layerMask, &stops, hits);
    // Has to be read before FirstAccepted empties the buffer. It is true even when `stops` turned
    // down everything that was hit.
    if (anyHit) *anyHit = !hits.empty();
    return FirstAccepted(hits, stops);
}

// Spares the ray the many colliders on `onlyMask` layers that could not stop it. It finds the same
// stop as the shorter overload only if `stops` accepts, on those layers, nothing but colliders of
// `stoppersFrom` or its parents.
RaycastHit2D PhysicsScene2D::RaycastUntil(Vector2 origin, Vector2 direction, float distance,
                                          int32_t layerMask,
                                          const std::function<bool(const Collider2D&)>& stops, bool* anyHit,
                                          int32_t onlyMask, const Transform& stoppersFrom) {
    std::vector<RaycastHit2D>& hits = impl_->rayHits;
    hits.clear();
    impl_->GatherRay(origin, direction, distance, layerMask, &stops, hits, onlyMask, &stoppersFrom);
    // The first pass looked at those layers only on the transform and its parents, so an empty
    // result does not yet mean that nothing was there. The second cast is made only when the
    // caller asked and no hit has answered already.
    if (anyHit && hits.empty() && (layerMask & onlyMask)) {
        // Whether anything else lay on those layers: the first hit found answers.
        static const std::function<bool(const Collider2D&)> kFirst = StopsAll;
        impl_->GatherRay(origin, direction, distance, layerMask & onlyMask, &kFirst, hits);
    }
    if (anyHit) *anyHit = !hits.empty();
    return FirstAccepted(hits, stops);
}

std::vector<RaycastHit2D> PhysicsScene2D::CircleCast(Vector2 origin, float radius, Vector2 direction,
                                                     float distance, int32_t layerMask, bool all) {
    std::vector<RaycastHit2D> hits;
    float length = direction.magnitude();
    // Unusable directions and a NaN radius give an empty result, while a negative radius counts as
    // zero and a negative or NaN distance as no travel.
    if (!(length > 0.0f) || !std::isfinite(length) || std::isnan(radius)) return hits;
    radius = std::max(0.0f, radius);
    if (std::isnan(distance) || distance < 0.0f) distance = 0.0f;
    float castLength = std::min(distance, Physics2D::MaxCastDistance);
    b2Vec2 d{direction.x / length, direction.y / length};
    b2Vec2 o{origin.x, origin.y};
    impl_->Sync();

    b2CircleShape probe;
    probe.m_radius = radius;
    probe.m_p.SetZero();
    b2Transform at;
    at.Set(o, 0.0f);
    b2Vec2 end = o + castLength * d;
    // The box spans the whole path of the circle, from start to end and wider by the radius, so no
    // fixture it could touch is left out.
    ForEachCandidate(*impl_, layerMask, Box(o, end, radius + kMargin), [&](b2Fixture* fixture) {
        Collider2D* collider = Reported(fixture, layerMask);
        if (!collider) return;
        RaycastHit2D hit;
        hit.collider = collider;
        // An overlap at the start is a hit at the origin, with the normal facing back along the
        // cast. It has to be settled before the sweep, which takes for granted that the circle
        // starts clear.
        if (ShapesOverlap(probe, 0, at, *fixture->GetShape(), 0, fixture->GetBody()->GetTransform())) {
            hit.point = hit.centroid = origin;
            hit.normal = {-d.x, -d.y};
            hits.push_back(hit);
            return;
        }
        std::optional<SweepHit> sweep = SweepCircle(fixture, o, d, radius, castLength);
        if (!sweep) return;
        b2Vec2 centre = o + sweep->t * d;
        hit.point = {sweep->point.x, sweep->point.y};
        hit.normal = {sweep->normal.x, sweep->normal.y};
        // The centroid is the circle's centre at contact, while the point lies on the surface it
        // touched. With radius 0.5 against a wall at x = 2, the centroid is at 1.5 and the
        // distance is measured to there.
        hit.centroid = {centre.x, centre.y};
        hit.distance = sweep->t;
        hit.fraction = castLength > 0.0f ? sweep->t / castLength : 0.0f;
        hits.push_back(hit);
    });
    return NearestFirst(std::move(hits), all);
}

// Gives what would be the first element of OverlapPoint without building a list. The ids are
// compared before the exact test, so a collider that could not win costs no point test.
Collider2D* PhysicsScene2D::FirstOverlapPoint(Vector2 point, int32_t layerMask) {
    impl_->Sync();
    b2Vec2 p{point.x, point.y};
    Collider2D* first = nullptr;
    ForEachCandidate(*impl_, layerMask, Box(p, p, kMargin), [&](b2Fixture* fixture) {
        Collider2D* collider = Reported(fixture, layerMask);
        if (collider && (!first || Earlier(collider, first)) && fixture->TestPoint(p)) first = collider;
    });
    return first;
}

std::vector<Collider2D*> PhysicsScene2D::OverlapPoint(Vector2 point, int32_t layerMask) {
    impl_->Sync();
    b2Vec2 p{point.x, point.y};
    std::vector<Collider2D*> out;
    ForEachCandidate(*impl_, layerMask, Box(p, p, kMargin), [&](b2Fixture* fixture) {
        Collider2D* collider = Reported(fixture, layerMask);
        // Edges enclose no area, so Box2D's point test does not report them.
        if (collider && fixture->TestPoint(p)) out.push_back(collider);
    });
    return CreationOrder(std::move(out));
}

namespace {

// Fills `out` (cleared first, its capacity kept) in creation order.
void Overlapping(PhysicsScene2D::Impl& impl, const b2Shape& probe, int32_t layerMask,
                 std::vector<Collider2D*>& out) {
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    // The probe's shape already holds its world position, which is why an identity transform goes
    // with it here and in the overlap tests.
    probe.ComputeAABB(&box, identity, 0);
    box = Box(box.lowerBound, box.upperBound, kMargin);
    out.clear();
    ForEachCandidate(impl, layerMask, box, [&](b2Fixture* fixture) {
        Collider2D* collider = Reported(fixture, layerMask);
        if (!collider) return;
        // A shape can consist of several children, each tested apart. One that overlaps is enough,
        // and stopping there adds the collider once per fixture.
        for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
            if (ShapesOverlap(probe, 0, identity, *fixture->GetShape(), child,
                              fixture->GetBody()->GetTransform())) {
                out.push_back(collider);
                break;
            }
        }
    });
    out = CreationOrder(std::move(out));  // the same buffer, moved through
}

std::vector<Collider2D*> Overlapping(PhysicsScene2D::Impl& impl, const b2Shape& probe, int32_t layerMask) {
    std::vector<Collider2D*> out;
    Overlapping(impl, probe, layerMask, out);
    return out;
}

}  // namespace

std::vector<uint8_t> PhysicsScene2D::OverlapCircleEach(const std::vector<Vector2>& centers, float radius,
                                                       int32_t layerMask) {
    // One byte per centre, in the order given: 1 when the circle touches a reported collider, else
    // 0. A NaN or negative radius leaves them all 0.
    std::vector<uint8_t> hit(centers.size(), 0);
    if (centers.empty() || std::isnan(radius) || radius < 0.0f) return hit;
    impl_->Sync();
    b2Vec2 lo{centers[0].x, centers[0].y}, hi = lo;
    for (const Vector2& c : centers) {
        lo = b2Min(lo, {c.x, c.y});
        hi = b2Max(hi, {c.x, c.y});
    }
    const float reach = radius + kMargin;  // as OverlapCircle's candidate box
    // One tree query for the lot; each circle then tests only the shapes whose boxes meet its
    // own, found through the boxes sorted by their left edges.
    struct Candidate {
        b2AABB box;
        b2Fixture* fixture;
        int child;
    };
    std::vector<Candidate> candidates;
    // The width of the widest candidate box tells how far left of a circle a box can begin and
    // still reach it.
    float widest = 0.0f;
    ForEachCandidate(*impl_, layerMask, Box(lo, hi, reach), [&](b2Fixture* fixture) {
        if (!Reported(fixture, layerMask)) return;
        for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
            Candidate c{{}, fixture, child};
            fixture->GetShape()->ComputeAABB(&c.box, fixture->GetBody()->GetTransform(), child);
            widest = std::max(widest, c.box.upperBound.x - c.box.lowerBound.x);
            candidates.push_back(c);
        }
    });
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.box.lowerBound.x < b.box.lowerBound.x; });
    b2Transform identity;
    identity.SetIdentity();
    b2CircleShape probe;
    probe.m_radius = radius;
    for (size_t i = 0; i < centers.size(); ++i) {
        probe.m_p = {centers[i].x, centers[i].y};
        const b2AABB box = Box(probe.m_p, probe.m_p, reach);
        // With widest 4 and a circle's box from 10 to 12, the search starts at left edge 6, since
        // a box beginning at 5 ends by 9. It stops at the first left edge beyond 12. This relies
        // on the sort by left edge above.
        auto it = std::lower_bound(candidates.begin(), candidates.end(), box.lowerBound.x - widest,
                                   [](const Candidate& c, float x) { return c.box.lowerBound.x < x; });
        for (; it != candidates.end() && it->box.lowerBound.x <= box.upperBound.x; ++it) {
            // The sorted range bounds left edges alone, so the heights and the right edge still
            // need checking before the costlier shape test.
            if (!b2TestOverlap(it->box, box)) continue;
            if (ShapesOverlap(probe, 0, identity, *it->fixture->GetShape(), it->child,
                              it->fixture->GetBody()->GetTransform())) {
                hit[i] = 1;
                break;
            }
        }
    }
    return hit;
}

std::vector<Collider2D*> PhysicsScene2D::OverlapCircle(Vector2 center, float radius, int32_t layerMask) {
    std::vector<Collider2D*> out;
    OverlapCircle(center, radius, layerMask, out);
    return out;
}

void PhysicsScene2D::OverlapCircle(Vector2 center, float radius, int32_t layerMask,
                                   std::vector<Collider2D*>& out) {
    // Cleared before the radius is checked, so a refused query leaves no results of an earlier one
    // behind.
    out.clear();
    if (std::isnan(radius) || radius < 0.0f) return;
    impl_->Sync();
    b2CircleShape probe;
    probe.m_radius = radius;
    probe.m_p = {center.x, center.y};
    Overlapping(*impl_, probe, layerMask, out);
}

std::vector<Collider2D*> PhysicsScene2D::OverlapBox(Vector2 center, Vector2 size, float angle,
                                                    int32_t layerMask) {
    // The comparison fails only for NaN. A negative size is accepted and counts by its absolute
    // value, so (-2, 1) gives the same box as (2, 1).
    if (!(std::fabs(size.x) >= 0.0f) || !(std::fabs(size.y) >= 0.0f)) return {};
    impl_->Sync();
    b2PolygonShape probe;
    // A box thinner than the physics world's weld distance is taken as that thin.
    float hx = std::max(b2_linearSlop, std::fabs(size.x) * 0.5f);
    float hy = std::max(b2_linearSlop, std::fabs(size.y) * 0.5f);
    // SetAsBox takes half extents and radians, while the caller gives full sizes and degrees. The
    // centre and angle go into the vertices, as Overlapping expects a probe in world space.
    probe.SetAsBox(hx, hy, {center.x, center.y}, angle * Mathf::Deg2Rad);
    return Overlapping(*impl_, probe, layerMask);
}

}  // namespace engine
