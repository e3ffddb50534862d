// Contacts of PhysicsScene2D: which pairs may touch, solid contacts as the physics world reports
// them, trigger overlaps found after each step, and the callbacks to behaviours.
#include <box2d/b2_distance.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>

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

// The collider's cached receivers, when its entry is its own (else nullptr). The callbacks they
// take are worked out again with the list, or when `retake` says some may have been seen to skip
// one since; skips only ever add up, so an older answer is wider than the truth, never narrower.
ColliderEntry::Receivers* CachedReceivers(Collider2D& collider, bool retake = false) {
    ColliderEntry* entry = PhysicsScene2D::Impl::EntryOfCollider(collider);
    if (!entry || entry->collider != &collider) return nullptr;
    ColliderEntry::Receivers& cache = entry->receivers;
    SceneObject& own = collider.sceneObject();
    Rigidbody2D* rb = entry->body ? entry->body->rigidbody : nullptr;
    const SceneObject* body = rb && &rb->sceneObject() != &own ? &rb->sceneObject() : nullptr;
    const uint64_t bodyRevision = body ? body->componentsRevision() : 0;
    const bool listed = cache.ownRevision == own.componentsRevision() && cache.bodyObject == body &&
                        cache.bodyRevision == bodyRevision;
    if (!listed) {
        cache.list.clear();
        for (Behaviour* b : own.GetComponents<Behaviour>()) cache.list.emplace_back(b);
        if (body)
            for (Behaviour* b : body->GetComponents<Behaviour>()) cache.list.emplace_back(b);
        cache.ownRevision = own.componentsRevision();
        cache.bodyObject = body;
        cache.bodyRevision = bodyRevision;
    }
    if (!listed || retake) {
        cache.takes = 0;
        cache.sole.fill(-1);
        for (size_t i = 0; i < cache.list.size(); ++i)
            if (const Behaviour* b = cache.list[i].get())
                for (int slot = 0; slot < 8; ++slot) {
                    const auto bit = static_cast<uint8_t>(1u << slot);
                    if (!b->TakesContact(bit)) continue;
                    const bool first = !(cache.takes & bit);
                    cache.takes |= bit;
                    cache.sole[static_cast<size_t>(slot)] =
                        first && i < static_cast<size_t>(INT16_MAX) ? static_cast<int16_t>(i) : int16_t{-1};
                }
    }
    return &cache;
}

int SlotOf(uint8_t callback) {
    return std::countr_zero(static_cast<unsigned>(callback));
}

// After a side's callbacks: when some behaviour was first seen to skip one meanwhile, that side's
// answer is worked out again. Gives the count of skips seen now.
uint64_t RetakeIfSkipped(const Handle<Collider2D>& side, uint64_t skipsBefore) {
    const uint64_t now = Behaviour::contactSkipsSeen();
    if (now != skipsBefore)
        if (Collider2D* c = side.get()) CachedReceivers(*c, true);
    return now;
}

// The behaviours a collider's callbacks go to, as they stand when a callback is sent: those of
// its object, then those of its rigidbody's object when that is another one, active and enabled,
// and not seen to skip the callback. Held in a small buffer: callbacks may change component
// lists, and most objects have a few.
class ReceiverSnapshot {
public:
    // `cache` is CachedReceivers(collider), taken just before.
    ReceiverSnapshot(Collider2D& collider, uint8_t callback, const ColliderEntry::Receivers* cache) {
        if (!cache) {
            auto add = [&](SceneObject& object) {
                for (Behaviour* b : object.GetComponents<Behaviour>())
                    if (b->isActiveAndEnabled() && b->TakesContact(callback)) Push(b);
            };
            add(collider.sceneObject());
            if (Rigidbody2D* rb = collider.attachedRigidbody())
                if (&rb->sceneObject() != &collider.sceneObject()) add(rb->sceneObject());
            return;
        }
        for (const Handle<Behaviour>& h : cache->list)
            if (Behaviour* b = h.get(); b && b->TakesContact(callback) && b->isActiveAndEnabled()) Push(h);
    }
    size_t size() const { return count_; }
    const Handle<Behaviour>& operator[](size_t i) const {
        return i < inline_.size() ? inline_[i] : more_[i - inline_.size()];
    }

private:
    void Push(Handle<Behaviour> h) {
        if (count_ < inline_.size())
            inline_[count_] = h;
        else
            more_.push_back(h);
        ++count_;
    }

    std::array<Handle<Behaviour>, 16> inline_;
    std::vector<Handle<Behaviour>> more_;
    size_t count_ = 0;
};

GRAVIK_ENUM(Phase, int, (Enter, 0), (Stay, 1), (Exit, 2));

uint8_t CallbackOf(Phase phase, bool trigger) {
    switch (phase) {
        case Phase::Enter:
            return trigger ? Behaviour::kTriggerEnter : Behaviour::kCollisionEnter;
        case Phase::Stay:
            return trigger ? Behaviour::kTriggerStay : Behaviour::kCollisionStay;
        case Phase::Exit:
            break;
    }
    return trigger ? Behaviour::kTriggerExit : Behaviour::kCollisionExit;
}

// Calls `send` for each receiver that is still live, and stops once the other collider is gone:
// a callback may destroy either side. A behaviour whose default of the callback already ran is
// passed over, and so, at once, is a collider none of whose behaviours may take it (most of those
// in pairs that stay): calling them would do nothing.
template <typename Send>
void ForEachLiveReceiver(Collider2D& receiver, const Handle<Collider2D>& other, uint8_t callback,
                         Send&& send) {
    const ColliderEntry::Receivers* cache = CachedReceivers(receiver);
    if (cache && !(cache->takes & callback)) return;
    // One behaviour that may take it (a health among parts that take no contacts, most pairs that
    // stay): what a snapshot would hold is that one as it stands now, so none is built.
    if (const int16_t sole = cache ? cache->sole[static_cast<size_t>(SlotOf(callback))] : -1; sole >= 0) {
        const Handle<Behaviour> only = cache->list[static_cast<size_t>(sole)];
        Behaviour* b = only.get();
        if (!b || !b->TakesContact(callback) || b->IsDestroyed() || !b->isActiveAndEnabled()) return;
        if (Collider2D* o = other.get()) send(*b, *o);
        return;
    }
    const ReceiverSnapshot receivers(receiver, callback, cache);
    for (size_t i = 0; i < receivers.size(); ++i) {
        Behaviour* b = receivers[i].get();
        Collider2D* o = other.get();
        if (!o) return;
        if (!b || b->IsDestroyed() || !b->isActiveAndEnabled()) continue;
        send(*b, *o);
    }
}

void SendTrigger(Phase phase, Collider2D& receiver, const Handle<Collider2D>& other) {
    ForEachLiveReceiver(receiver, other, CallbackOf(phase, true), [phase](Behaviour& b, Collider2D& o) {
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
    ForEachLiveReceiver(receiver, other, CallbackOf(phase, false), [&](Behaviour& b, Collider2D& o) {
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

// A trigger pair's callbacks to both sides; the handles are the caller's own copies, as callbacks
// may end the stored pair.
void SendTriggers(Phase phase, const Handle<Collider2D>& ha, const Handle<Collider2D>& hb) {
    Collider2D* a = ha.get();
    Collider2D* b = hb.get();
    if (!a || !b) return;
    uint64_t skips = Behaviour::contactSkipsSeen();
    SendTrigger(phase, *a, hb);
    skips = RetakeIfSkipped(ha, skips);
    if (Collider2D* again = ha.get()) {
        SendTrigger(phase, *b, again);
        RetakeIfSkipped(hb, skips);
    }
}

// Sends to both sides; `pair` is the caller's own copy, as callbacks may end the stored one.
void Send(Phase phase, const ContactPair& pair) {
    if (pair.trigger) {
        SendTriggers(phase, pair.a, pair.b);
        return;
    }
    Collider2D* a = pair.a.get();
    Collider2D* b = pair.b.get();
    if (!a || !b) return;
    uint64_t skips = Behaviour::contactSkipsSeen();
    Collision2D collision;
    SendCollision(phase, *a, pair.b, pair, true, collision);
    skips = RetakeIfSkipped(pair.a, skips);
    if (pair.b.get() && pair.a.get()) {
        SendCollision(phase, *b, pair.a, pair, false, collision);
        RetakeIfSkipped(pair.b, skips);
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
    if (ContactPair* found = FindPair(key)) return found;
    if (!create) return nullptr;
    ContactPair& pair = AddPair(key);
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

// The fixture's box grown by what ShapesOverlap lets count as touching, so that what passes the
// boxes' test is decided by the shapes alone, whatever box the physics world last gave the fixture.
b2AABB TouchBox(const b2Fixture& f) {
    b2AABB box = FixtureBox(f);
    box.lowerBound -= b2Vec2(kTouch, kTouch);
    box.upperBound += b2Vec2(kTouch, kTouch);
    return box;
}

bool Live(const ColliderEntry& e) {
    return e.reported && !e.parked && e.body && !e.reported->IsDestroyed();
}

}  // namespace

bool PhysicsScene2D::Impl::MarkMovedBodies() {
    movedFixtures.clear();
    // A body whose colliders changed layer counts as changed (RefilterLayers).
    const bool all = matrixRevision != overlapMatrix;
    overlapMatrix = matrixRevision;
    stillTriggerLayers = 0;
    meetableLayers = 0;
    for (BodyEntry* b : bodies) {
        const bool enabled = b->Enabled();
        if (enabled)
            for (const ColliderEntry* c : b->colliders)
                if (c->triggerIndex == SIZE_MAX || HasMovingBody(*c))
                    meetableLayers |= 1u << index.LayerOf(c->indexed, c->layer);
        const b2Transform& xf = b->body->GetTransform();
        b->moved =
            enabled && (all || !b->seenEnabled || b->shapes != b->seenShapes || xf.p.x != b->seenXf.p.x ||
                        xf.p.y != b->seenXf.p.y || xf.q.s != b->seenXf.q.s || xf.q.c != b->seenXf.q.c);
        b->seenEnabled = enabled;
        b->seenShapes = b->shapes;
        b->seenXf = xf;
        if (!b->moved) {
            if (enabled)
                for (const ColliderEntry* c : b->colliders)
                    if (c->triggerIndex != SIZE_MAX) stillTriggerLayers |= 1u << c->layer;
            continue;
        }
        for (const ColliderEntry* c : b->colliders)
            for (const auto& [part, fixtures] : c->parts)
                movedFixtures.insert(movedFixtures.end(), fixtures.begin(), fixtures.end());
    }
    return all;
}

bool PhysicsScene2D::Impl::MayMeet(const ColliderEntry& t, const ColliderEntry& o, uint32_t touches) {
    if (o.body == t.body || o.reported == t.reported || !(touches & (1u << o.layer))) return false;
    if (HasMovingBody(o)) return true;
    return HasMovingBody(t) && o.triggerIndex == SIZE_MAX;
}

void PhysicsScene2D::Impl::Consider(b2Fixture* ft, b2Fixture* fo) {
    Collider2D& t = *EntryOf(ft)->reported;
    Collider2D& o = *EntryOf(fo)->reported;
    if (!ShapesOverlap(*ft->GetShape(), 0, ft->GetBody()->GetTransform(), *fo->GetShape(), 0,
                       fo->GetBody()->GetTransform()))
        return;
    const PairKey key = KeyOf(t, o);
    if (ContactPair* found = FindPair(key)) {
        found->seenStep = stepCount;
        return;
    }
    ContactPair& pair = AddPair(key);
    const bool first = t.InstanceId() == key.first;
    pair.a = first ? &t : &o;
    pair.b = first ? &o : &t;
    pair.trigger = true;
    pair.seenStep = stepCount;
}

void PhysicsScene2D::Impl::FindTriggerOverlaps() {
    // The query index holds every enabled fixture by layer, kept up to date as bodies move.
    const bool all = MarkMovedBodies();
    // Pairs of two bodies that stayed as they were overlap still.
    if (!all)
        for (auto& [key, pair] : pairs) {
            if (!pair.trigger || pair.seenStep + 1 != stepCount) continue;
            Collider2D* a = pair.a.get();
            Collider2D* b = pair.b.get();
            if (!a || !b) continue;
            const ColliderEntry* ea = EntryOfCollider(*a);
            const ColliderEntry* eb = EntryOfCollider(*b);
            if (!ea || !eb || !Live(*ea) || !Live(*eb) || ea->body->moved || eb->body->moved ||
                !ea->body->Enabled() || !eb->body->Enabled())
                continue;
            pair.seenStep = stepCount;
        }
    // Triggers that moved look for everything they may meet.
    for (ColliderEntry* trigger : triggers) {
        if (!trigger->body || !trigger->body->moved || !Live(*trigger)) continue;
        const uint32_t touches =
            static_cast<uint32_t>(Physics2D::GetLayerCollisionMask(trigger->reported->sceneObject().layer()));
        if (!(touches & meetableLayers)) continue;
        for (auto& [part, fixtures] : trigger->parts)
            for (b2Fixture* ft : fixtures) {
                const b2AABB box = TouchBox(*ft);
                index.Query(touches & meetableLayers, box, [&](b2Fixture* fo) {
                    const ColliderEntry& other = *EntryOf(fo);
                    if (!Live(other) || !MayMeet(*trigger, other, touches)) return;
                    if (!b2TestOverlap(box, FixtureBox(*fo))) return;
                    Consider(ft, fo);
                });
            }
    }
    if (all) return;
    // Fixtures that moved are looked for by the triggers that stayed, in the layers of those that
    // touch theirs.
    if (!stillTriggerLayers) return;
    std::array<uint32_t, 32> touchedBy{};
    for (uint32_t layers = stillTriggerLayers; layers != 0; layers &= layers - 1) {
        const int layer = std::countr_zero(layers);
        const auto mask = static_cast<uint32_t>(Physics2D::GetLayerCollisionMask(layer));
        for (int o = 0; o < 32; ++o)
            if (mask & (1u << o)) touchedBy[static_cast<size_t>(o)] |= 1u << layer;
    }
    for (b2Fixture* fo : movedFixtures) {
        const ColliderEntry& other = *EntryOf(fo);
        const uint32_t layers = touchedBy[static_cast<size_t>(other.layer)];
        if (!layers || !Live(other)) continue;
        const b2AABB box = TouchBox(*fo);
        index.Query(layers, box, [&](b2Fixture* ft) {
            const ColliderEntry& trigger = *EntryOf(ft);
            if (trigger.triggerIndex == SIZE_MAX || !trigger.body || trigger.body->moved || !Live(trigger))
                return;
            const uint32_t touches = static_cast<uint32_t>(
                Physics2D::GetLayerCollisionMask(trigger.reported->sceneObject().layer()));
            if (!MayMeet(trigger, other, touches) || !b2TestOverlap(box, FixtureBox(*ft))) return;
            Consider(ft, fo);
        });
    }
}

namespace {

uint64_t PackedKey(const PairKey& key) {
    return static_cast<uint64_t>(static_cast<uint32_t>(key.first)) << 32 | static_cast<uint32_t>(key.second);
}

// Nodes of pairs that ended, for the next pairs, up to this many.
constexpr size_t kSparePairs = 1024;

}  // namespace

ContactPair* PhysicsScene2D::Impl::FindPair(const PairKey& key) {
    const auto it = pairIndex.find(PackedKey(key));
    return it == pairIndex.end() ? nullptr : it->second;
}

ContactPair& PhysicsScene2D::Impl::AddPair(const PairKey& key) {
    const auto it = InsertSpare(pairs, sparePairs, key);
    it->second = ContactPair{};
    AddPartners(key);
    InsertSpare(pairIndex, spareIndex, PackedKey(key))->second = &it->second;
    return it->second;
}

std::map<PairKey, ContactPair>::iterator PhysicsScene2D::Impl::ErasePair(
    std::map<PairKey, ContactPair>::iterator it) {
    const auto next = std::next(it);
    RemovePartners(it->first);
    if (const auto indexed = pairIndex.find(PackedKey(it->first)); indexed != pairIndex.end())
        EraseToSpare(pairIndex, spareIndex, indexed, kSparePairs);
    EraseToSpare(pairs, sparePairs, it, kSparePairs);
    return next;
}

void PhysicsScene2D::Impl::Dispatch() {
    // In key order. Callbacks may end pairs (never add them: only the step does), so after a
    // send that ended some the walk resumes after the last key it handled.
    for (auto it = pairs.begin(); it != pairs.end();) {
        const PairKey key = it->first;
        ContactPair& pair = it->second;
        if (!pair.a || !pair.b) {
            it = ErasePair(it);
            continue;
        }
        const bool touching = pair.trigger ? pair.seenStep == stepCount : pair.fixtureContacts > 0;
        const uint64_t ended = pairsEnded;
        if (touching) {
            const Phase phase = pair.entered ? Phase::Stay : Phase::Enter;
            pair.entered = true;
            if (pair.trigger) {
                // A trigger's callbacks need its two sides alone, not a copy of its contact points.
                const Handle<Collider2D> a = pair.a, b = pair.b;
                ++it;
                SendTriggers(phase, a, b);
            } else {
                const ContactPair copy = pair;
                ++it;
                Send(phase, copy);
            }
        } else {
            const ContactPair copy = std::move(pair);
            it = ErasePair(it);
            if (copy.entered) Send(Phase::Exit, copy);
        }
        if (pairsEnded != ended) it = pairs.upper_bound(key);
    }
}

void PhysicsScene2D::Impl::AddPartners(const PairKey& key) {
    AddPartner(key.first, key.second);
    AddPartner(key.second, key.first);
}

void PhysicsScene2D::Impl::AddPartner(int32_t of, int32_t partner) {
    auto found = partners.find(of);
    if (found == partners.end()) {
        found = InsertSpare(partners, sparePartners, of);
        found->second.clear();
    }
    found->second.push_back(partner);
}

void PhysicsScene2D::Impl::RemovePartners(const PairKey& key) {
    const auto drop = [this](int32_t of, int32_t partner) {
        const auto found = partners.find(of);
        if (found == partners.end()) return;
        std::vector<int32_t>& list = found->second;
        if (const auto at = std::find(list.begin(), list.end(), partner); at != list.end()) {
            *at = list.back();
            list.pop_back();
        }
        if (list.empty()) EraseToSpare(partners, sparePartners, found, kSparePairs);
    };
    drop(key.first, key.second);
    drop(key.second, key.first);
}

void PhysicsScene2D::Impl::EndPairsOf(const Collider2D& reported) {
    // Pairs ended here are not kept: the next step looks at this collider's body again.
    if (const ColliderEntry* entry = EntryOfCollider(reported); entry && entry->body) ++entry->body->shapes;
    const int32_t id = reported.InstanceId();
    const auto found = partners.find(id);
    if (found == partners.end()) return;
    // In key order, as a walk of every pair would meet them.
    std::vector<PairKey> keys = std::move(endScratch);
    keys.clear();
    for (const int32_t partner : found->second)
        keys.push_back(id < partner ? PairKey{id, partner} : PairKey{partner, id});
    std::sort(keys.begin(), keys.end());
    std::vector<ContactPair> ended = std::move(endedScratch);
    ended.clear();
    for (const PairKey& key : keys) {
        const auto it = pairs.find(key);
        if (it == pairs.end()) continue;
        if (it->second.entered) ended.push_back(std::move(it->second));
        ErasePair(it);
        ++pairsEnded;
    }
    keys.clear();
    endScratch = std::move(keys);
    for (const ContactPair& pair : ended) Send(Phase::Exit, pair);
    ended.clear();
    endedScratch = std::move(ended);
}

}  // namespace engine
