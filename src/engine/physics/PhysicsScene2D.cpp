#include "engine/physics/PhysicsScene2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Box2D refuses degenerate shapes; anything thinner than this is treated as this thin.
constexpr float kMinExtent = 1e-4f;

// What a collider's fixture was built from; a change rebuilds it.
struct ShapeKey {
    Collider2D::Shape shape = Collider2D::Shape::Box;
    float a = 0.0f;  // box half width or circle radius, in world units
    float b = 0.0f;  // box half height
    b2Vec2 center{0.0f, 0.0f};
    bool isTrigger = false;

    bool operator==(const ShapeKey& o) const {
        return shape == o.shape && a == o.a && b == o.b && center.x == o.center.x && center.y == o.center.y &&
               isTrigger == o.isTrigger;
    }
};

struct Entry {
    Collider2D* collider = nullptr;
    b2Body* body = nullptr;
    b2Fixture* fixture = nullptr;
    ShapeKey key;
    bool built = false;
};

ShapeKey KeyOf(const Collider2D& collider) {
    Vector3 scale = collider.transform().lossyScale();
    ShapeKey key;
    key.shape = collider.shape();
    key.center = {collider.offset.x * scale.x, collider.offset.y * scale.y};
    key.isTrigger = collider.isTrigger;
    if (const auto* box = dynamic_cast<const BoxCollider2D*>(&collider)) {
        key.a = std::max(kMinExtent, std::fabs(box->size.x * scale.x) * 0.5f);
        key.b = std::max(kMinExtent, std::fabs(box->size.y * scale.y) * 0.5f);
    } else if (const auto* circle = dynamic_cast<const CircleCollider2D*>(&collider)) {
        key.a = std::max(kMinExtent,
                         std::fabs(circle->radius) * std::max(std::fabs(scale.x), std::fabs(scale.y)));
    }
    return key;
}

bool InMask(const Collider2D& collider, int32_t layerMask) {
    int layer = collider.sceneObject().layer();
    return (static_cast<uint32_t>(layerMask) & (1u << layer)) != 0;
}

// A collider whose destruction is under way no longer counts.
bool Live(const Collider2D& collider) {
    return !collider.IsDestroyed() && !collider.sceneObject().IsDestroyed();
}

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Creation order, for results that must not depend on the physics world's internal order.
bool Earlier(const Collider2D* a, const Collider2D* b) {
    return a->InstanceId() < b->InstanceId();
}

std::unordered_map<const World*, std::unique_ptr<PhysicsScene2D>>& Scenes() {
    static std::unordered_map<const World*, std::unique_ptr<PhysicsScene2D>> scenes;
    return scenes;
}

struct FixtureCollector : b2QueryCallback {
    std::vector<b2Fixture*> fixtures;
    bool ReportFixture(b2Fixture* fixture) override {
        fixtures.push_back(fixture);
        return true;
    }
};

struct RayCollector : b2RayCastCallback {
    int32_t mask = 0;
    std::vector<std::pair<b2Fixture*, b2RayCastOutput>> hits;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* collider = ColliderOf(fixture);
        if (!collider || !Live(*collider) || !InMask(*collider, mask)) return -1.0f;
        (void)point;
        b2RayCastOutput out;
        out.normal = normal;
        out.fraction = fraction;
        hits.push_back({fixture, out});
        return 1.0f;  // keep going: every hit is collected, the nearest chosen afterwards
    }
};

}  // namespace

struct PhysicsScene2D::Impl {
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::unordered_map<Collider2D*, Entry> entries;

    void Build(Entry& entry, const ShapeKey& key) {
        if (entry.fixture) entry.body->DestroyFixture(entry.fixture);
        b2FixtureDef def;
        b2PolygonShape box;
        b2CircleShape circle;
        if (key.shape == Collider2D::Shape::Box) {
            box.SetAsBox(key.a, key.b, key.center, 0.0f);
            def.shape = &box;
        } else {
            circle.m_radius = key.a;
            circle.m_p = key.center;
            def.shape = &circle;
        }
        def.isSensor = key.isTrigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(entry.collider);
        entry.fixture = entry.body->CreateFixture(&def);
        entry.key = key;
        entry.built = true;
    }

    void Sync() {
        for (auto& [collider, entry] : entries) {
            const Transform& t = collider->transform();
            Vector3 p = t.position();
            float angle = t.eulerAngles().z * Mathf::Deg2Rad;
            const b2Transform& current = entry.body->GetTransform();
            if (current.p.x != p.x || current.p.y != p.y || entry.body->GetAngle() != angle)
                entry.body->SetTransform({p.x, p.y}, angle);
            ShapeKey key = KeyOf(*collider);
            if (!entry.built || !(key == entry.key)) Build(entry, key);
        }
    }

    std::vector<b2Fixture*> Candidates(const b2AABB& box) {
        FixtureCollector collector;
        world.QueryAABB(&collector, box);
        return std::move(collector.fixtures);
    }

    static b2AABB PointBox(b2Vec2 p, float r) {
        b2AABB box;
        box.lowerBound = {p.x - r, p.y - r};
        box.upperBound = {p.x + r, p.y + r};
        return box;
    }
};

PhysicsScene2D::PhysicsScene2D() : impl_(std::make_unique<Impl>()) {}

PhysicsScene2D::~PhysicsScene2D() {
    for (auto& [collider, entry] : impl_->entries) collider->scene_ = nullptr;
}

PhysicsScene2D* PhysicsScene2D::Current() {
    auto& scenes = Scenes();
    auto it = scenes.find(World::Current());
    return it == scenes.end() ? nullptr : it->second.get();
}

void PhysicsScene2D::Register(Collider2D& collider) {
    if (collider.scene_) return;
    World* world = World::Current();
    if (!world) {
        Log::Error("Physics2D: a collider was enabled without a World", &collider);
        return;
    }
    auto& slot = Scenes()[world];
    if (!slot) slot.reset(new PhysicsScene2D());
    Impl& impl = *slot->impl_;
    b2BodyDef def;
    def.type = b2_staticBody;
    Entry entry;
    entry.collider = &collider;
    entry.body = impl.world.CreateBody(&def);
    impl.entries.emplace(&collider, entry);
    collider.scene_ = slot.get();
}

void PhysicsScene2D::Unregister(Collider2D& collider) {
    PhysicsScene2D* scene = collider.scene_;
    if (!scene) return;
    collider.scene_ = nullptr;
    Impl& impl = *scene->impl_;
    auto it = impl.entries.find(&collider);
    if (it == impl.entries.end()) return;
    impl.world.DestroyBody(it->second.body);
    impl.entries.erase(it);
    if (!impl.entries.empty()) return;
    auto& scenes = Scenes();
    for (auto s = scenes.begin(); s != scenes.end(); ++s) {
        if (s->second.get() == scene) {
            scenes.erase(s);
            break;
        }
    }
}

int PhysicsScene2D::colliderCount() const {
    return static_cast<int>(impl_->entries.size());
}

std::vector<RaycastHit2D> PhysicsScene2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                                  int32_t layerMask, bool all) {
    std::vector<RaycastHit2D> hits;
    float length = direction.magnitude();
    if (!(length > 0.0f) || !std::isfinite(length)) return hits;
    if (std::isnan(distance) || distance < 0.0f) distance = 0.0f;
    float castLength = std::min(distance, Physics2D::MaxCastDistance);
    b2Vec2 d{direction.x / length, direction.y / length};
    b2Vec2 p1{origin.x, origin.y};

    impl_->Sync();

    // Colliders the ray starts in are hit at its origin; the physics world's own cast skips them.
    std::vector<Collider2D*> inside;
    for (b2Fixture* fixture : impl_->Candidates(Impl::PointBox(p1, kMinExtent))) {
        Collider2D* collider = ColliderOf(fixture);
        if (!Live(*collider) || !InMask(*collider, layerMask) || !fixture->TestPoint(p1)) continue;
        inside.push_back(collider);
        RaycastHit2D hit;
        hit.collider = collider;
        hit.point = origin;
        hit.normal = {-d.x, -d.y};
        hits.push_back(hit);
    }

    if (castLength > 0.0f) {
        RayCollector collector;
        collector.mask = layerMask;
        b2Vec2 p2 = p1 + castLength * d;
        impl_->world.RayCast(&collector, p1, p2);
        for (const auto& [fixture, out] : collector.hits) {
            Collider2D* collider = ColliderOf(fixture);
            if (std::find(inside.begin(), inside.end(), collider) != inside.end()) continue;
            b2Vec2 point = p1 + out.fraction * (p2 - p1);
            RaycastHit2D hit;
            hit.collider = collider;
            hit.point = {point.x, point.y};
            hit.normal = {out.normal.x, out.normal.y};
            // Measured from the point, not the fraction, which loses precision on long casts.
            hit.distance = Vector2::Distance(origin, hit.point);
            hit.fraction = hit.distance / castLength;
            hits.push_back(hit);
        }
    }

    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return Earlier(a.collider.get(), b.collider.get());
    });
    // A shape met twice (a circle's entry and exit cannot both be reported, but be safe) counts once.
    std::vector<RaycastHit2D> unique;
    for (const RaycastHit2D& hit : hits) {
        bool seen = std::any_of(unique.begin(), unique.end(),
                                [&](const RaycastHit2D& u) { return u.collider == hit.collider; });
        if (!seen) unique.push_back(hit);
    }
    if (!all && unique.size() > 1) unique.resize(1);
    return unique;
}

std::vector<Collider2D*> PhysicsScene2D::OverlapPoint(Vector2 point, int32_t layerMask) {
    impl_->Sync();
    b2Vec2 p{point.x, point.y};
    std::vector<Collider2D*> out;
    for (b2Fixture* fixture : impl_->Candidates(Impl::PointBox(p, kMinExtent))) {
        Collider2D* collider = ColliderOf(fixture);
        if (Live(*collider) && InMask(*collider, layerMask) && fixture->TestPoint(p)) out.push_back(collider);
    }
    std::sort(out.begin(), out.end(), Earlier);
    return out;
}

std::vector<Collider2D*> PhysicsScene2D::OverlapCircle(Vector2 center, float radius, int32_t layerMask) {
    std::vector<Collider2D*> out;
    if (std::isnan(radius) || radius < 0.0f) return out;
    impl_->Sync();
    b2Vec2 c{center.x, center.y};
    b2CircleShape probe;
    probe.m_radius = 0.0f;
    probe.m_p = c;
    b2Transform identity;
    identity.SetIdentity();
    for (b2Fixture* fixture : impl_->Candidates(Impl::PointBox(c, radius + kMinExtent))) {
        Collider2D* collider = ColliderOf(fixture);
        if (!Live(*collider) || !InMask(*collider, layerMask)) continue;
        // The distance between the exact shapes (without the physics world's skin around boxes).
        b2DistanceInput input;
        input.proxyA.Set(&probe, 0);
        input.proxyB.Set(fixture->GetShape(), 0);
        input.transformA = identity;
        input.transformB = fixture->GetBody()->GetTransform();
        input.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput output;
        b2Distance(&output, &cache, &input);
        float reach =
            radius + (fixture->GetType() == b2Shape::e_circle ? fixture->GetShape()->m_radius : 0.0f);
        bool overlaps = output.distance <= reach;
        // A centre inside a box is at core distance 0 as well; that is an overlap too.
        if (overlaps || fixture->TestPoint(c)) out.push_back(collider);
    }
    std::sort(out.begin(), out.end(), Earlier);
    return out;
}

}  // namespace engine
