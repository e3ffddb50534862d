// Contacts of PhysicsScene2D: which pairs may touch, solid contacts as the physics world reports
// them, trigger overlaps found after each step, and the callbacks to behaviours.
#include <box2d/b2_distance.h>

#include <algorithm>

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

// The behaviours a collider's callbacks go to: those of its object, then those of its
// rigidbody's object when that is another one.
std::vector<Handle<Behaviour>> Receivers(Collider2D& collider) {
    std::vector<Handle<Behaviour>> out;
    auto add = [&](SceneObject& object) {
        for (Behaviour* b : object.GetComponents<Behaviour>())
            if (b->isActiveAndEnabled()) out.emplace_back(b);
    };
    add(collider.sceneObject());
    if (Rigidbody2D* rb = collider.attachedRigidbody())
        if (&rb->sceneObject() != &collider.sceneObject()) add(rb->sceneObject());
    return out;
}

enum class Phase { Enter, Stay, Exit };

void SendTrigger(Phase phase, Collider2D& receiver, const Handle<Collider2D>& other) {
    for (const Handle<Behaviour>& h : Receivers(receiver)) {
        Behaviour* b = h.get();
        Collider2D* o = other.get();
        if (!o) return;
        if (!b || b->IsDestroyed() || !b->isActiveAndEnabled()) continue;
        switch (phase) {
            case Phase::Enter:
                b->OnTriggerEnter2D(*o);
                break;
            case Phase::Stay:
                b->OnTriggerStay2D(*o);
                break;
            case Phase::Exit:
                b->OnTriggerExit2D(*o);
                break;
        }
    }
}

void SendCollision(Phase phase, Collider2D& receiver, const Handle<Collider2D>& other,
                   const ContactPair& pair, bool receiverIsA) {
    std::vector<Handle<Behaviour>> receivers = Receivers(receiver);
    for (const Handle<Behaviour>& h : receivers) {
        Behaviour* b = h.get();
        Collider2D* o = other.get();
        if (!o) return;
        if (!b || b->IsDestroyed() || !b->isActiveAndEnabled()) continue;
        Collision2D collision;
        collision.collider = o;
        collision.otherCollider = &receiver;
        collision.rigidbody = o->attachedRigidbody();
        collision.otherRigidbody = receiver.attachedRigidbody();
        collision.relativeVelocity = receiverIsA ? pair.relativeVelocity : -pair.relativeVelocity;
        if (phase != Phase::Exit) {
            collision.contacts = pair.contacts;
            // Stored normals point from a to b; the receiver's point from the other side to it.
            if (receiverIsA)
                for (ContactPoint2D& c : collision.contacts) c.normal = -c.normal;
        }
        switch (phase) {
            case Phase::Enter:
                b->OnCollisionEnter2D(collision);
                break;
            case Phase::Stay:
                b->OnCollisionStay2D(collision);
                break;
            case Phase::Exit:
                b->OnCollisionExit2D(collision);
                break;
        }
    }
}

void Send(Phase phase, const ContactPair& pair) {
    Collider2D* a = pair.a.get();
    Collider2D* b = pair.b.get();
    if (!a || !b) return;
    if (pair.trigger) {
        SendTrigger(phase, *a, pair.b);
        if (Collider2D* again = pair.a.get()) SendTrigger(phase, *b, again);
    } else {
        SendCollision(phase, *a, pair.b, pair, true);
        if (pair.b.get() && pair.a.get()) SendCollision(phase, *b, pair.a, pair, false);
    }
}

}  // namespace

bool ShapesOverlap(const b2Shape& a, int childA, const b2Transform& xfA, const b2Shape& b, int childB,
                   const b2Transform& xfB) {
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
    return output.distance <= input.proxyA.m_radius + input.proxyB.m_radius + 1e-6f;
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
    pair.contacts.clear();
    for (int i = 0; i < count; ++i)
        pair.contacts.push_back(
            {{manifold.points[i].x, manifold.points[i].y}, {normal.x, normal.y}, manifold.separations[i]});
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

void PhysicsScene2D::Impl::FindTriggerOverlaps() {
    OverlapQuery query;
    for (ColliderEntry* trigger : triggers) {
        if (!trigger->body || !trigger->body->body->IsEnabled() || !trigger->reported) continue;
        Collider2D& reported = *trigger->reported;
        if (reported.IsDestroyed()) continue;
        int layer = reported.sceneObject().layer();
        const b2Transform& xfA = trigger->body->body->GetTransform();
        for (auto& [part, fixtures] : trigger->parts) {
            for (b2Fixture* fa : fixtures) {
                for (int ca = 0; ca < fa->GetShape()->GetChildCount(); ++ca) {
                    query.found.clear();
                    physics.QueryAABB(&query, fa->GetAABB(ca));
                    for (b2Fixture* fb : query.found) {
                        ColliderEntry* other = EntryOf(fb);
                        if (!other || !other->reported || other->reported == trigger->reported) continue;
                        if (other->body == trigger->body) continue;
                        if (!HasMovingBody(*trigger) && !HasMovingBody(*other)) continue;
                        Collider2D& o = *other->reported;
                        if (o.IsDestroyed() || !LayersCollide(layer, o.sceneObject().layer())) continue;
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
    std::vector<PairKey> keys;
    keys.reserve(pairs.size());
    for (const auto& [key, pair] : pairs) keys.push_back(key);
    for (const PairKey& key : keys) {
        auto it = pairs.find(key);
        if (it == pairs.end()) continue;  // ended by an earlier callback
        ContactPair& pair = it->second;
        bool touching = pair.trigger ? pair.seenStep == stepCount : pair.fixtureContacts > 0;
        if (!pair.a || !pair.b) {
            pairs.erase(it);
            continue;
        }
        if (touching) {
            Phase phase = pair.entered ? Phase::Stay : Phase::Enter;
            pair.entered = true;
            // Callbacks may end this pair or add others: send from copies.
            if (pair.trigger) {
                ContactPair copy;
                copy.a = pair.a;
                copy.b = pair.b;
                copy.trigger = true;
                Send(phase, copy);
            } else {
                ContactPair copy = pair;
                Send(phase, copy);
            }
        } else {
            ContactPair copy = std::move(pair);
            pairs.erase(it);
            if (copy.entered) Send(Phase::Exit, copy);
        }
    }
}

void PhysicsScene2D::Impl::EndPairsOf(const Collider2D& reported) {
    std::vector<ContactPair> ended;
    int32_t id = reported.InstanceId();
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->first.first == id || it->first.second == id) {
            if (it->second.entered) ended.push_back(std::move(it->second));
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    for (const ContactPair& pair : ended) Send(Phase::Exit, pair);
}

}  // namespace engine
