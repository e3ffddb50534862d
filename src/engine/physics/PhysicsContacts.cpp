// Contacts of PhysicsScene2D: which pairs may touch, solid contacts as the physics world reports
// them, trigger overlaps found after each step, and the callbacks to behaviours.
#include <box2d/b2_distance.h>

#include <algorithm>
#include <array>

#include "engine/base/Enum.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSceneImpl.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

PairKey KeyOf(const Collider2D& a, const Collider2D& b) {
    int32_t x = a.InstanceId(), y = b.InstanceId();
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

bool HasMovingBody(const ColliderEntry& e) {
    return e.body && e.body->rigidbody && e.body->body->GetType() != b2_staticBody;
}

b2DistanceProxy CoreProxy(const b2Shape& shape, int child) {
    b2DistanceProxy proxy;
    proxy.Set(&shape, child);
    // The physics world keeps a thin skin around polygons and edges; queries use exact shapes.
    if (shape.GetType() != b2Shape::e_circle) proxy.m_radius = 0.0f;
    return proxy;
}

// The behaviours a collider's callbacks go to, as they stand when a callback is sent: those of
// its object, then those of its rigidbody's object when that is another one, active and enabled.
// Held in a small buffer: callbacks may change component lists, and most objects have a few.
class ReceiverSnapshot {
public:
    explicit ReceiverSnapshot(Collider2D& collider) {
        ColliderEntry* entry = PhysicsScene2D::Impl::EntryOfCollider(collider);
        if (!entry || entry->collider != &collider) {
            auto add = [&](SceneObject& object) {
                for (Behaviour* b : object.GetComponents<Behaviour>())
                    if (b->isActiveAndEnabled()) Push(b);
            };
            add(collider.sceneObject());
            if (Rigidbody2D* rb = collider.attachedRigidbody())
                if (&rb->sceneObject() != &collider.sceneObject()) add(rb->sceneObject());
            return;
        }
        for (const Handle<Behaviour>& h : Cached(*entry))
            if (Behaviour* b = h.get(); b && b->isActiveAndEnabled()) Push(h);
    }
    size_t size() const { return count_; }
    const Handle<Behaviour>& operator[](size_t i) const {
        return i < inline_.size() ? inline_[i] : more_[i - inline_.size()];
    }

private:
    static const std::vector<Handle<Behaviour>>& Cached(ColliderEntry& entry) {
        ColliderEntry::Receivers& cache = entry.receivers;
        SceneObject& own = entry.collider->sceneObject();
        Rigidbody2D* rb = entry.body ? entry.body->rigidbody : nullptr;
        const SceneObject* body = rb && &rb->sceneObject() != &own ? &rb->sceneObject() : nullptr;
        const uint64_t bodyRevision = body ? body->componentsRevision() : 0;
        if (cache.ownRevision == own.componentsRevision() && cache.bodyObject == body &&
            cache.bodyRevision == bodyRevision)
            return cache.list;
        cache.list.clear();
        for (Behaviour* b : own.GetComponents<Behaviour>()) cache.list.emplace_back(b);
        if (body)
            for (Behaviour* b : body->GetComponents<Behaviour>()) cache.list.emplace_back(b);
        cache.ownRevision = own.componentsRevision();
        cache.bodyObject = body;
        cache.bodyRevision = bodyRevision;
        return cache.list;
    }
    void Push(Handle<Behaviour> h) {
        if (count_ < inline_.size())
            inline_[count_] = h;
        else
            more_.push_back(h);
        ++count_;
    }

    std::array<Handle<Behaviour>, 8> inline_;
    std::vector<Handle<Behaviour>> more_;
    size_t count_ = 0;
};

GRAVIK_ENUM(Phase, int, (Enter, 0), (Stay, 1), (Exit, 2));

// Calls `send` for each receiver that is still live, and stops once the other collider is gone:
// a callback may destroy either side.
template <typename Send>
void ForEachLiveReceiver(Collider2D& receiver, const Handle<Collider2D>& other, Send&& send) {
    const ReceiverSnapshot receivers(receiver);
    for (size_t i = 0; i < receivers.size(); ++i) {
        Behaviour* b = receivers[i].get();
        Collider2D* o = other.get();
        if (!o) return;
        if (!b || b->IsDestroyed() || !b->isActiveAndEnabled()) continue;
        send(*b, *o);
    }
}

void SendTrigger(Phase phase, Collider2D& receiver, const Handle<Collider2D>& other) {
    ForEachLiveReceiver(receiver, other, [phase](Behaviour& b, Collider2D& o) {
        switch (phase) {
            case Phase::Enter:
                b.OnTriggerEnter2D(o);
                break;
            case Phase::Stay:
                b.OnTriggerStay2D(o);
                break;
            case Phase::Exit:
                b.OnTriggerExit2D(o);
                break;
        }
    });
}

// `collision` is scratch space, reused so its point list is allocated once per contact sent.
void SendCollision(Phase phase, Collider2D& receiver, const Handle<Collider2D>& other,
                   const ContactPair& pair, bool receiverIsA, Collision2D& collision) {
    ForEachLiveReceiver(receiver, other, [&](Behaviour& b, Collider2D& o) {
        collision.collider = &o;
        collision.otherCollider = &receiver;
        collision.rigidbody = o.attachedRigidbody();
        collision.otherRigidbody = receiver.attachedRigidbody();
        collision.relativeVelocity = receiverIsA ? pair.relativeVelocity : -pair.relativeVelocity;
        collision.contacts.clear();
        if (phase != Phase::Exit) {
            collision.contacts.assign(pair.contacts.begin(), pair.contacts.begin() + pair.contactCount);
            // Stored normals point from a to b; the receiver's point from the other side to it.
            if (receiverIsA)
                for (ContactPoint2D& c : collision.contacts) c.normal = -c.normal;
        }
        switch (phase) {
            case Phase::Enter:
                b.OnCollisionEnter2D(collision);
                break;
            case Phase::Stay:
                b.OnCollisionStay2D(collision);
                break;
            case Phase::Exit:
                b.OnCollisionExit2D(collision);
                break;
        }
    });
}

// Sends to both sides; `pair` is the caller's own copy, as callbacks may end the stored one.
void Send(Phase phase, const ContactPair& pair) {
    Collider2D* a = pair.a.get();
    Collider2D* b = pair.b.get();
    if (!a || !b) return;
    if (pair.trigger) {
        SendTrigger(phase, *a, pair.b);
        if (Collider2D* again = pair.a.get()) SendTrigger(phase, *b, again);
    } else {
        Collision2D collision;
        SendCollision(phase, *a, pair.b, pair, true, collision);
        if (pair.b.get() && pair.a.get()) SendCollision(phase, *b, pair.a, pair, false, collision);
    }
}

}  // namespace

namespace {

constexpr float kTouch = 1e-6f;  // shapes this close count as overlapping

// A circle (centre in world space) against a polygon, exactly: the face the centre lies
// furthest outside of, or one of that face's corners, is the nearest feature.
bool CircleTouchesPolygon(b2Vec2 centre, float radius, const b2PolygonShape& polygon, const b2Transform& xf) {
    const b2Vec2 c = b2MulT(xf, centre);
    const int count = polygon.m_count;
    const b2Vec2* v = polygon.m_vertices;
    const b2Vec2* n = polygon.m_normals;
    float separation = -b2_maxFloat;
    int face = 0;
    for (int i = 0; i < count; ++i) {
        const float s = b2Dot(n[i], c - v[i]);
        if (s > radius + kTouch) return false;
        if (s > separation) {
            separation = s;
            face = i;
        }
    }
    if (separation <= 0.0f) return true;  // the centre is inside
    const b2Vec2 v1 = v[face], v2 = v[face + 1 < count ? face + 1 : 0];
    const float reach = (radius + kTouch) * (radius + kTouch);
    if (b2Dot(c - v1, v2 - v1) <= 0.0f) return b2DistanceSquared(c, v1) <= reach;
    if (b2Dot(c - v2, v1 - v2) <= 0.0f) return b2DistanceSquared(c, v2) <= reach;
    return true;  // within reach of the face itself
}

}  // namespace

bool ShapesOverlap(const b2Shape& a, int childA, const b2Transform& xfA, const b2Shape& b, int childB,
                   const b2Transform& xfB) {
    // Circles against circles and polygons are the common trigger tests; others go through GJK.
    const bool aCircle = a.GetType() == b2Shape::e_circle, bCircle = b.GetType() == b2Shape::e_circle;
    if (aCircle || bCircle) {
        const auto& circle = static_cast<const b2CircleShape&>(aCircle ? a : b);
        const b2Shape& other = aCircle ? b : a;
        const b2Vec2 centre = b2Mul(aCircle ? xfA : xfB, circle.m_p);
        const b2Transform& otherXf = aCircle ? xfB : xfA;
        if (other.GetType() == b2Shape::e_circle) {
            const auto& o = static_cast<const b2CircleShape&>(other);
            const float reach = circle.m_radius + o.m_radius + kTouch;
            return b2DistanceSquared(centre, b2Mul(otherXf, o.m_p)) <= reach * reach;
        }
        if (other.GetType() == b2Shape::e_polygon)
            return CircleTouchesPolygon(centre, circle.m_radius, static_cast<const b2PolygonShape&>(other),
                                        otherXf);
    }
    b2DistanceInput input;
    input.proxyA = CoreProxy(a, childA);
    input.proxyB = CoreProxy(b, childB);
    input.transformA = xfA;
    input.transformB = xfB;
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance <= input.proxyA.m_radius + input.proxyB.m_radius + kTouch;
}

bool PhysicsScene2D::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    // Triggers are found by FindTriggerOverlaps; the physics world only handles solid contacts.
    if (fa->IsSensor() || fb->IsSensor()) return false;
    ColliderEntry* a = EntryOf(fa);
    ColliderEntry* b = EntryOf(fb);
    if (!a || !b || a->reported == b->reported) return false;
    return LayersCollide(a->reported->sceneObject().layer(), b->reported->sceneObject().layer());
}

ContactPair* PhysicsScene2D::Impl::PairFor(b2Contact* contact, bool create) {
    ColliderEntry* a = EntryOf(contact->GetFixtureA());
    ColliderEntry* b = EntryOf(contact->GetFixtureB());
    if (!a || !b || !a->reported || !b->reported) return nullptr;
    PairKey key = KeyOf(*a->reported, *b->reported);
    auto it = pairs.find(key);
    if (it != pairs.end()) return &it->second;
    if (!create) return nullptr;
    ContactPair& pair = pairs[key];
    bool aFirst = a->reported->InstanceId() == key.first;
    pair.a = aFirst ? a->reported : b->reported;
    pair.b = aFirst ? b->reported : a->reported;
    return &pair;
}

namespace {

// The contact's points and the velocity of b relative to a, with the pair's a and b.
void Capture(b2Contact* contact, ContactPair& pair) {
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    int count = contact->GetManifold()->pointCount;
    ColliderEntry* fa = EntryOf(contact->GetFixtureA());
    bool flipped = fa->reported != pair.a.get();
    b2Vec2 normal = flipped ? -manifold.normal : manifold.normal;
    pair.contactCount = count;
    for (int i = 0; i < count; ++i)
        pair.contacts[i] = {
            {manifold.points[i].x, manifold.points[i].y}, {normal.x, normal.y}, manifold.separations[i]};
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    b2Vec2 at = count > 0 ? manifold.points[0] : bb->GetPosition();
    b2Vec2 rel = bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at);
    if (flipped) rel = -rel;
    pair.relativeVelocity = {rel.x, rel.y};
}

}  // namespace

void PhysicsScene2D::Impl::BeginContact(b2Contact* contact) {
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) return;
    ContactPair* pair = PairFor(contact, true);
    if (!pair) return;
    if (pair->fixtureContacts++ == 0 && !pair->entered) Capture(contact, *pair);
}

void PhysicsScene2D::Impl::EndContact(b2Contact* contact) {
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) return;
    if (ContactPair* pair = PairFor(contact, false))
        pair->fixtureContacts = std::max(0, pair->fixtureContacts - 1);
}

void PhysicsScene2D::Impl::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    (void)oldManifold;
    // Entered pairs follow their contact points; the first touch keeps the velocity of impact.
    ContactPair* pair = PairFor(contact, false);
    if (pair && pair->entered) {
        Vector2 impact = pair->relativeVelocity;
        Capture(contact, *pair);
        pair->relativeVelocity = impact;
    }
}

namespace {

struct OverlapQuery : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        return true;
    }
};

}  // namespace

void PhysicsScene2D::Impl::SortMovingBoxes() {
    moving.clear();
    movingWidth = 0.0f;
    standingSolidLayers = 0;
    for (BodyEntry* b : bodies) {
        if (!b->body->IsEnabled()) continue;
        if (!b->rigidbody || b->body->GetType() == b2_staticBody) {
            for (const ColliderEntry* c : b->colliders)
                if (c->triggerIndex == SIZE_MAX) standingSolidLayers |= 1u << c->layer;
            continue;
        }
        for (ColliderEntry* c : b->colliders)
            for (auto& [part, fixtures] : c->parts)
                for (b2Fixture* f : fixtures) {
                    const b2AABB& box = f->GetAABB(0);
                    moving.push_back({box, f});
                    movingWidth = std::max(movingWidth, box.upperBound.x - box.lowerBound.x);
                }
    }
    std::sort(moving.begin(), moving.end(),
              [](const MovingBox& a, const MovingBox& b) { return a.box.lowerBound.x < b.box.lowerBound.x; });
}

void PhysicsScene2D::Impl::FindTriggerOverlaps() {
    // Moving fixtures are found in a list sorted along x, far cheaper than a walk of the physics
    // world's tree per trigger. A trigger without a moving body can only meet those. A moving one
    // also meets what stands: standing triggers find it from their side, so it asks the tree only
    // for standing solids (walls), and only when its layer touches a layer that has some.
    SortMovingBoxes();
    OverlapQuery query;
    for (ColliderEntry* trigger : triggers) {
        if (!trigger->body || !trigger->body->body->IsEnabled() || !trigger->reported) continue;
        Collider2D& reported = *trigger->reported;
        if (reported.IsDestroyed()) continue;
        const int layer = reported.sceneObject().layer();
        const bool triggerMoves = HasMovingBody(*trigger);
        const b2Transform& xfA = trigger->body->body->GetTransform();
        for (auto& [part, fixtures] : trigger->parts) {
            for (b2Fixture* fa : fixtures) {
                for (int ca = 0; ca < fa->GetShape()->GetChildCount(); ++ca) {
                    const b2AABB& box = fa->GetAABB(ca);
                    query.found.clear();
                    if (triggerMoves && (static_cast<uint32_t>(Physics2D::GetLayerCollisionMask(layer)) &
                                         standingSolidLayers))
                        physics.QueryAABB(&query, box);
                    const size_t standing = query.found.size();
                    auto from =
                        std::lower_bound(moving.begin(), moving.end(), box.lowerBound.x - movingWidth,
                                         [](const MovingBox& m, float x) { return m.box.lowerBound.x < x; });
                    for (auto m = from; m != moving.end() && m->box.lowerBound.x <= box.upperBound.x; ++m)
                        query.found.push_back(m->fixture);
                    for (size_t i = 0; i < query.found.size(); ++i) {
                        b2Fixture* fb = query.found[i];
                        // The tree holds padded boxes; the fixture's own box rules most out.
                        if (!b2TestOverlap(box, fb->GetAABB(0))) continue;
                        ColliderEntry* other = EntryOf(fb);
                        if (!other || !other->reported || other->reported == trigger->reported) continue;
                        if (other->body == trigger->body) continue;
                        // From the tree only standing solids; moving fixtures come from the list.
                        if (i < standing && (HasMovingBody(*other) || other->triggerIndex != SIZE_MAX))
                            continue;
                        if (!triggerMoves && !HasMovingBody(*other)) continue;
                        // The entry's layer is its collider's: the step's refilter has just run.
                        if (!LayersCollide(layer, other->layer)) continue;
                        Collider2D& o = *other->reported;
                        if (o.IsDestroyed()) continue;
                        PairKey key = KeyOf(reported, o);
                        auto it = pairs.find(key);
                        if (it != pairs.end() && it->second.seenStep == stepCount) continue;
                        if (!ShapesOverlap(*fa->GetShape(), ca, xfA, *fb->GetShape(), 0,
                                           fb->GetBody()->GetTransform()))
                            continue;
                        ContactPair& pair = it != pairs.end() ? it->second : pairs[key];
                        if (it == pairs.end()) {
                            bool first = reported.InstanceId() == key.first;
                            pair.a = first ? &reported : &o;
                            pair.b = first ? &o : &reported;
                            pair.trigger = true;
                        }
                        pair.seenStep = stepCount;
                    }
                }
            }
        }
    }
}

void PhysicsScene2D::Impl::Dispatch() {
    // In key order. Callbacks may end pairs (never add them: only the step does), so after a
    // send that ended some the walk resumes after the last key it handled.
    for (auto it = pairs.begin(); it != pairs.end();) {
        const PairKey key = it->first;
        ContactPair& pair = it->second;
        if (!pair.a || !pair.b) {
            it = pairs.erase(it);
            continue;
        }
        const bool touching = pair.trigger ? pair.seenStep == stepCount : pair.fixtureContacts > 0;
        const uint64_t ended = pairsEnded;
        if (touching) {
            Phase phase = pair.entered ? Phase::Stay : Phase::Enter;
            pair.entered = true;
            const ContactPair copy = pair;
            ++it;
            Send(phase, copy);
        } else {
            const ContactPair copy = std::move(pair);
            it = pairs.erase(it);
            if (copy.entered) Send(Phase::Exit, copy);
        }
        if (pairsEnded != ended) it = pairs.upper_bound(key);
    }
}

void PhysicsScene2D::Impl::EndPairsOf(const Collider2D& reported) {
    std::vector<ContactPair> ended;
    int32_t id = reported.InstanceId();
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->first.first == id || it->first.second == id) {
            if (it->second.entered) ended.push_back(std::move(it->second));
            it = pairs.erase(it);
            ++pairsEnded;
        } else {
            ++it;
        }
    }
    for (const ContactPair& pair : ended) Send(Phase::Exit, pair);
}

}  // namespace engine
