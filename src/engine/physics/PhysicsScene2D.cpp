#include "engine/physics/PhysicsScene2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsSceneImpl.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr const char* kHookName = "Physics2D";
// Points closer than this are one point to the physics world.
constexpr float kWeld = 0.5f * b2_linearSlop;

// Where a World keeps its physics scene: made with the first collider or rigidbody, dropped with
// the last, and gone with the World at the latest.
using SceneSlot = PerWorld<std::unique_ptr<PhysicsScene2D>>;

b2Vec2 B2(Vector2 v) {
    return {v.x, v.y};
}

float AngleOf(const Transform& t) {
    return t.eulerAngles().z * Mathf::Deg2Rad;
}

b2BodyType TypeOf(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// A point of the collider's local space in its body's frame.
struct ShapeFrame {
    const Transform* collider;
    b2Transform body;
    b2Vec2 operator()(Vector2 local) const {
        Vector3 world = collider->TransformPoint(Vector3(local.x, local.y, 0.0f));
        return b2MulT(body, b2Vec2(world.x, world.y));
    }
};

float PolygonArea(const std::vector<b2Vec2>& points) {
    float area = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        const b2Vec2& p = points[i];
        const b2Vec2& q = points[(i + 1) % points.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return 0.5f * std::fabs(area);
}

// The points without near-duplicates; the physics world refuses polygons it would weld to less
// than a triangle.
std::vector<b2Vec2> Welded(const std::vector<b2Vec2>& points) {
    std::vector<b2Vec2> out;
    for (const b2Vec2& p : points) {
        bool near = std::any_of(out.begin(), out.end(),
                                [&](const b2Vec2& q) { return b2DistanceSquared(p, q) < kWeld * kWeld; });
        if (!near) out.push_back(p);
    }
    return out;
}

// Entries are kept with their map nodes (InsertSpare) when they go.
constexpr size_t kSpareEntries = 256;

template <typename Map, typename Key>
typename Map::iterator Recycled(Map& map, std::vector<typename Map::node_type>& spare, Key key) {
    using Entry = typename Map::mapped_type::element_type;
    const auto it = InsertSpare(map, spare, key);
    if (it->second)
        it->second->Reset();
    else
        it->second = std::make_unique<Entry>();
    return it;
}

template <typename Map>
void Unlist(Map& map, std::vector<typename Map::node_type>& spare, typename Map::iterator it) {
    EraseToSpare(map, spare, it, kSpareEntries);
}

// Emptied, not dropped: a part keeps its list's room for the next build.
void ClearParts(ColliderEntry& entry) {
    for (auto& [part, fixtures] : entry.parts) fixtures.clear();
}

}  // namespace

void ColliderEntry::Reset() {
    collider = reported = nullptr;
    body = nullptr;
    ownBody.reset();
    // Many parts (a tile map's) are not worth keeping for the next collider.
    if (parts.size() > 16) parts.clear();
    for (auto& [part, fixtures] : parts) fixtures.clear();
    dirty = true;
    layer = 0;
    scale = Vector3::one();
    triggerIndex = SIZE_MAX;
    indexed = -1;
    parked = false;
    receivers.list.clear();
    receivers.ownRevision = receivers.bodyRevision = 0;
    receivers.bodyObject = nullptr;
    receivers.takes = 0;
    receivers.sole.fill(-1);
}

void BodyEntry::Reset() {
    body = nullptr;
    transform = nullptr;
    rigidbody = nullptr;
    colliders.clear();
    index = 0;
    syncRound = 0;
    parked = false;
    offline = false;
    shapes = 0;
    seenShapes = UINT64_MAX;
    seenEnabled = false;
    moved = true;
    syncedRotation = Quaternion(0, 0, 0, 0);
    comparedStamp = UINT64_MAX;
}

float BodyEntry::AngleOfTransform() {
    // Bit for bit: a zero's sign reaches the angle.
    const Quaternion r = transform->rotation();
    if (std::memcmp(&r, &syncedRotation, sizeof r) != 0) {
        syncedRotation = r;
        syncedAngle = AngleOf(*transform);
    }
    return syncedAngle;
}

bool LayersCollide(int a, int b) {
    return !Physics2D::GetIgnoreLayerCollision(a, b);
}

// ---- the scene registry -------------------------------------------------------------------------

PhysicsScene2D::Impl::Impl(World& w) : world(&w) {
    physics.SetContactFilter(this);
    physics.SetContactListener(this);
    physics.SetAllowSleeping(true);
}

PhysicsScene2D::Impl::~Impl() {
    physics.SetContactListener(nullptr);
    physics.SetContactFilter(nullptr);
}

PhysicsScene2D::PhysicsScene2D(World& world) : impl_(std::make_unique<Impl>(world)) {
    world.AddHook(FramePhase::Physics, kHookName, [this] { Step(impl_->world->clock().fixedDeltaTime); });
}

PhysicsScene2D::~PhysicsScene2D() {
    impl_->world->RemoveHook(FramePhase::Physics, kHookName);
    for (auto& [collider, entry] : impl_->colliders) {
        auto* c = const_cast<Collider2D*>(collider);
        c->scene_ = nullptr;
        c->entry_ = nullptr;
    }
    for (auto& [body, entry] : impl_->rigidbodies) {
        auto* rb = const_cast<Rigidbody2D*>(body);
        rb->scene_ = nullptr;
        rb->entry_ = nullptr;
    }
}

PhysicsScene2D* PhysicsScene2D::Current() {
    const SceneSlot* slot = World::CurrentService<SceneSlot>();
    return slot ? slot->value.get() : nullptr;
}

PhysicsScene2D& PhysicsScene2D::For(World& world) {
    auto& scene = world.Service<SceneSlot>().value;
    if (!scene) scene.reset(new PhysicsScene2D(world));
    return *scene;
}

void PhysicsScene2D::DropIfEmpty(PhysicsScene2D* scene) {
    if (!scene || !scene->impl_->colliders.empty() || !scene->impl_->rigidbodies.empty()) return;
    SceneSlot* slot = scene->impl_->world->FindService<SceneSlot>();
    if (slot && slot->value.get() == scene) slot->value.reset();
}

int PhysicsScene2D::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}

uint64_t PhysicsScene2D::shapesBuilt() const {
    return impl_->shapesBuilt;
}

int PhysicsScene2D::shapeCount() const {
    return impl_->physics.GetProxyCount();
}

uint64_t PhysicsScene2D::bodiesSynced() const {
    return impl_->bodiesSynced;
}

// ---- registration ---------------------------------------------------------------------------------

void PhysicsScene2D::Register(Collider2D& collider) {
    if (collider.scene_) {
        ColliderEntry* parked = collider.entry_;
        if (!parked || !parked->parked || collider.scene_->impl_->UnparkCollider(*parked)) return;
        // It belongs elsewhere now: registered anew.
        Unregister(collider);
    }
    World* world = World::Require("PHYSICS: a collider needs a World");
    if (!world) return;
    PhysicsScene2D& scene = For(*world);
    Impl& impl = *scene.impl_;
    ColliderEntry& e = *Recycled(impl.colliders, impl.spareColliders, &collider)->second;
    e.collider = &collider;
    collider.scene_ = &scene;
    collider.entry_ = &e;
    impl.Attach(e);
    // A composite changes what its body's merged colliders report.
    if (dynamic_cast<CompositeCollider2D*>(&collider) && e.body->rigidbody)
        for (ColliderEntry* other : e.body->colliders) impl.MarkDirty(*other);
}

void PhysicsScene2D::Unregister(Collider2D& collider) {
    PhysicsScene2D* scene = collider.scene_;
    if (!scene) return;
    Impl& impl = *scene->impl_;
    // The other sides hear of the end while this collider can still be named.
    impl.EndPairsOf(collider);
    auto it = impl.colliders.find(&collider);
    if (it == impl.colliders.end() || collider.scene_ != scene) {
        collider.scene_ = nullptr;
        collider.entry_ = nullptr;
        return;
    }
    ColliderEntry& e = *it->second;
    // A rigidbody's body outlives the detach; a collider's own static body does not.
    BodyEntry* shared = e.body && e.body->rigidbody ? e.body : nullptr;
    impl.Detach(e);
    if (dynamic_cast<CompositeCollider2D*>(&collider) && shared)
        for (ColliderEntry* other : shared->colliders) impl.MarkDirty(*other);
    impl.dirty.erase(std::remove(impl.dirty.begin(), impl.dirty.end(), &e), impl.dirty.end());
    std::erase(impl.loose, &e);
    Unlist(impl.colliders, impl.spareColliders, it);
    collider.scene_ = nullptr;
    collider.entry_ = nullptr;
    DropIfEmpty(scene);
}

void PhysicsScene2D::Register(Rigidbody2D& rigidbody) {
    if (rigidbody.scene_) {
        if (rigidbody.entry_ && rigidbody.entry_->parked)
            rigidbody.scene_->impl_->UnparkBody(*rigidbody.entry_);
        return;
    }
    World* world = World::Require("PHYSICS: a rigidbody needs a World");
    if (!world) return;
    PhysicsScene2D& scene = For(*world);
    Impl& impl = *scene.impl_;
    BodyEntry& b = *Recycled(impl.rigidbodies, impl.spareBodies, &rigidbody)->second;
    b.rigidbody = &rigidbody;
    b.transform = &rigidbody.transform();
    Vector3 p = b.transform->position();
    b2BodyDef def;
    def.type = TypeOf(rigidbody.bodyType_);
    def.position = {p.x, p.y};
    def.angle = AngleOf(*b.transform);
    def.fixedRotation = rigidbody.freezeRotation_;
    def.linearDamping = rigidbody.drag_;
    def.angularDamping = rigidbody.angularDrag_;
    def.linearVelocity = B2(rigidbody.velocity_);
    def.angularVelocity = rigidbody.angularVelocity_ * Mathf::Deg2Rad;
    def.enabled = rigidbody.simulated_;
    b.body = impl.physics.CreateBody(&def);
    impl.AddBody(b);
    rigidbody.scene_ = &scene;
    rigidbody.entry_ = &b;
    impl.ApplyMass(b);
    impl.ReattachBelow(*b.transform);
    if (rigidbody.moveTarget_ || rigidbody.rotationTarget_) impl.pendingMoves.emplace_back(&rigidbody);
}

void PhysicsScene2D::Unregister(Rigidbody2D& rigidbody) {
    PhysicsScene2D* scene = rigidbody.scene_;
    if (!scene) return;
    Impl& impl = *scene->impl_;
    auto it = impl.rigidbodies.find(&rigidbody);
    if (it != impl.rigidbodies.end()) {
        BodyEntry& b = *it->second;
        // Keep what the body was doing, for when it comes back.
        b2Vec2 v = b.body->GetLinearVelocity();
        rigidbody.velocity_ = {v.x, v.y};
        rigidbody.angularVelocity_ = b.body->GetAngularVelocity() * Mathf::Rad2Deg;
        std::vector<ColliderEntry*> attached = std::move(impl.detachScratch);
        attached = b.colliders;
        for (ColliderEntry* c : attached) impl.Detach(*c);
        rigidbody.entry_ = nullptr;
        std::erase(impl.unparked, &b);
        impl.RemoveBody(b);
        impl.physics.DestroyBody(b.body);
        Unlist(impl.rigidbodies, impl.spareBodies, it);
        // Its colliders stay, as static ones or on a rigidbody further up; those going inactive with
        // it (a pooled monster put away) are unregistered next, so a static body made for them now
        // would only be freed again.
        for (ColliderEntry* c : attached)
            if (c->collider->isActiveAndEnabled()) impl.Attach(*c);
        impl.detachScratch = std::move(attached);
    }
    rigidbody.scene_ = nullptr;
    rigidbody.entry_ = nullptr;
    DropIfEmpty(scene);
}

void PhysicsScene2D::Park(Collider2D& collider) {
    ColliderEntry* e = collider.entry_;
    BodyEntry* body = e ? e->body : nullptr;
    const bool parks = body && body->rigidbody && !e->parked && e->reported == &collider &&
                       !dynamic_cast<CompositeCollider2D*>(&collider) &&
                       !body->rigidbody->sceneObject().activeInHierarchy();
    if (!parks) {
        Unregister(collider);
        return;
    }
    // The other sides hear of the end as they would if it went.
    collider.scene_->impl_->EndPairsOf(collider);
    e->parked = true;
}

void PhysicsScene2D::Park(Rigidbody2D& rigidbody) {
    BodyEntry* b = rigidbody.entry_;
    if (!b || rigidbody.sceneObject().activeInHierarchy()) {
        Unregister(rigidbody);
        return;
    }
    rigidbody.scene_->impl_->ParkBody(*b);
}

// ---- parking ----------------------------------------------------------------------------------------

void PhysicsScene2D::Impl::ParkBody(BodyEntry& b) {
    if (b.parked) return;
    b.parked = true;
    b.offline = false;
    // Its contacts in the physics world end here, as destroying it would end them.
    if (b.body->IsEnabled()) b.body->SetEnabled(false);
    Reindex(b);
}

void PhysicsScene2D::Impl::UnparkBody(BodyEntry& b) {
    if (!b.parked) return;
    b.parked = false;
    Rigidbody2D& rigidbody = *b.rigidbody;
    // Where a new body would start: its object's place now, awake.
    const Vector3 p = b.transform->position();
    b.body->SetTransform({p.x, p.y}, AngleOf(*b.transform));
    b.body->SetAwake(true);
    if (rigidbody.simulated_) b.body->SetEnabled(true);
    Reindex(b);
    joined.push_back(&b);
    unparked.push_back(&b);
    ReattachBelow(*b.transform, true);
    if (rigidbody.moveTarget_ || rigidbody.rotationTarget_) pendingMoves.emplace_back(&rigidbody);
}

bool PhysicsScene2D::Impl::UnparkCollider(ColliderEntry& e) {
    Collider2D& collider = *e.collider;
    BodyEntry* owner = OwnerOf(collider);
    if (!e.body || owner != e.body || !owner->rigidbody->enabled()) {
        // Its body will not come back with it (its rigidbody was switched off meanwhile), so it
        // goes, and its colliders with it.
        if (e.body && e.body->rigidbody && e.body->parked && !e.body->rigidbody->enabled())
            PhysicsScene2D::Unregister(*e.body->rigidbody);
        return false;
    }
    if (ReportedFor(collider, *e.body) != e.reported) return false;
    e.parked = false;
    return true;
}

BodyEntry* PhysicsScene2D::Impl::OwnerOf(const Collider2D& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        auto* rb = t->sceneObject().GetComponent<Rigidbody2D>();
        if (rb && rb->entry_ && rb->scene_ == collider.scene_) return rb->entry_;
    }
    return nullptr;
}

// ---- bodies and shapes ----------------------------------------------------------------------------

void PhysicsScene2D::Impl::AddBody(BodyEntry& body) {
    body.index = bodies.size();
    bodies.push_back(&body);
    Place(*body.transform, &body, nullptr);
    joined.push_back(&body);
}

void PhysicsScene2D::Impl::RemoveBody(BodyEntry& body) {
    Unplace(*body.transform, &body, nullptr);
    std::erase(joined, &body);
    size_t i = body.index;
    bodies[i] = bodies.back();
    bodies[i]->index = i;
    bodies.pop_back();
}

void PhysicsScene2D::Impl::Place(const Transform& transform, BodyEntry* body, ColliderEntry* collider) {
    auto it = placed.find(&transform);
    if (it == placed.end()) {
        // A node given back by Unplace comes with its lists' room: objects that come and go
        // (pooled monsters) cost no allocation.
        if (sparePlaced.empty()) {
            it = placed.emplace(&transform, Placed{}).first;
        } else {
            auto node = std::move(sparePlaced.back());
            sparePlaced.pop_back();
            node.key() = &transform;
            it = placed.insert(std::move(node)).position;
        }
    }
    Placed& p = it->second;
    if (body) p.bodies.push_back(body);
    if (collider) p.colliders.push_back(collider);
}

void PhysicsScene2D::Impl::Unplace(const Transform& transform, BodyEntry* body, ColliderEntry* collider) {
    auto it = placed.find(&transform);
    if (it == placed.end()) return;
    Placed& p = it->second;
    if (body) std::erase(p.bodies, body);
    if (collider) std::erase(p.colliders, collider);
    if (p.bodies.empty() && p.colliders.empty()) {
        if (sparePlaced.size() < kSpareNodes)
            sparePlaced.push_back(placed.extract(it));
        else
            placed.erase(it);
    }
}

void PhysicsScene2D::Impl::Attach(ColliderEntry& entry) {
    Collider2D& collider = *entry.collider;
    BodyEntry* owner = OwnerOf(collider);
    if (!loose.empty()) std::erase(loose, &entry);
    if (!owner) {
        entry.ownBody = std::make_unique<BodyEntry>();
        owner = entry.ownBody.get();
        owner->transform = &collider.transform();
        Vector3 p = owner->transform->position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = {p.x, p.y};
        def.angle = AngleOf(*owner->transform);
        owner->body = physics.CreateBody(&def);
        AddBody(*owner);
    }
    entry.body = owner;
    owner->colliders.push_back(&entry);
    Place(collider.transform(), nullptr, &entry);
    joined.push_back(owner);
    MarkDirty(entry);
}

void PhysicsScene2D::Impl::Detach(ColliderEntry& entry) {
    BodyEntry* body = entry.body;
    if (!body) return;
    Unplace(entry.collider->transform(), nullptr, &entry);
    if (entry.ownBody) {
        // The body holds only this collider's fixtures: destroying it frees them all in one pass,
        // where one fixture at a time would search the body's list for each.
        if (FixtureCount(entry) > kBulkFixtures) FlushNewProxies();
        index.RemoveAll(entry.indexed);
        ClearParts(entry);
    } else {
        DestroyFixtures(entry);
    }
    body->colliders.erase(std::remove(body->colliders.begin(), body->colliders.end(), &entry),
                          body->colliders.end());
    ++body->shapes;
    if (entry.ownBody) {
        RemoveBody(*entry.ownBody);
        physics.DestroyBody(entry.ownBody->body);
        entry.ownBody.reset();
    } else if (body->rigidbody) {
        ApplyMass(*body);
    }
    entry.body = nullptr;
    entry.reported = nullptr;
    UpdateTriggerList(entry);
    loose.push_back(&entry);
}

void PhysicsScene2D::Impl::ReattachBelow(const Transform& root, bool onlyMoved) {
    // The scratch list is taken, not borrowed: the exits sent below may reattach again.
    std::vector<ColliderEntry*> moving = std::move(reattachScratch);
    moving.clear();
    // The attached ones are found through what the transforms below place, the others in the
    // short list of those on no body.
    const auto take = [&](ColliderEntry* entry) {
        if (!onlyMoved || entry->body != OwnerOf(*entry->collider)) moving.push_back(entry);
    };
    syncWalk.clear();
    syncWalk.push_back(&root);
    while (!syncWalk.empty()) {
        const Transform* t = syncWalk.back();
        syncWalk.pop_back();
        if (auto it = placed.find(t); it != placed.end())
            for (ColliderEntry* c : it->second.colliders) take(c);
        for (int i = 0, n = t->childCount(); i < n; ++i) syncWalk.push_back(t->GetChild(i));
    }
    for (ColliderEntry* entry : loose)
        if (entry->collider->transform().IsChildOf(root)) take(entry);
    // Creation order keeps rebuilds deterministic.
    std::sort(moving.begin(), moving.end(), [](const ColliderEntry* a, const ColliderEntry* b) {
        return a->collider->InstanceId() < b->collider->InstanceId();
    });
    for (ColliderEntry* entry : moving) {
        EndPairsOf(*entry->collider);
        Detach(*entry);
        Attach(*entry);
    }
    reattachScratch = std::move(moving);
}

void PhysicsScene2D::Impl::MarkDirty(ColliderEntry& entry) {
    if (entry.dirty && std::find(dirty.begin(), dirty.end(), &entry) != dirty.end()) return;
    entry.dirty = true;
    dirty.push_back(&entry);
}

Collider2D* PhysicsScene2D::Impl::ReportedFor(const Collider2D& collider, const BodyEntry& body) const {
    if (!collider.usedByComposite() || !body.rigidbody) return const_cast<Collider2D*>(&collider);
    auto* composite = body.rigidbody->sceneObject().GetComponent<CompositeCollider2D>();
    if (composite && composite->scene_ && composite != &collider) return composite;
    return const_cast<Collider2D*>(&collider);
}

void PhysicsScene2D::Impl::DestroyFixtures(ColliderEntry& entry) {
    if (!entry.body) return;
    ++entry.body->shapes;
    index.RemoveAll(entry.indexed);
    if (FixtureCount(entry) > kBulkFixtures) {
        FlushNewProxies();
        // Box2D finds a fixture by walking the body's list from the newest: walking the list once
        // and destroying this collider's fixtures as they come keeps each search short.
        b2Body* body = entry.body->body;
        for (b2Fixture* f = body->GetFixtureList(); f;) {
            b2Fixture* next = f->GetNext();
            if (EntryOf(f) == &entry) body->DestroyFixture(f);
            f = next;
        }
    } else {
        for (auto& [part, fixtures] : entry.parts)
            for (b2Fixture* f : fixtures) entry.body->body->DestroyFixture(f);
    }
    ClearParts(entry);
}

size_t PhysicsScene2D::Impl::FixtureCount(const ColliderEntry& entry) {
    size_t n = 0;
    for (const auto& [part, fixtures] : entry.parts) n += fixtures.size();
    return n;
}

void PhysicsScene2D::Impl::FlushNewProxies() {
    // Each destroyed proxy is searched for in the broad phase's list of proxies created or moved
    // since the last step; pairing them now empties that list, which the next step would do anyway.
    if (physics.IsLocked()) return;
    const_cast<b2ContactManager&>(physics.GetContactManager()).FindNewContacts();
}

void PhysicsScene2D::Impl::UpdateTriggerList(ColliderEntry& entry) {
    bool want = entry.body && entry.reported && entry.reported->isTrigger();
    bool has = entry.triggerIndex != SIZE_MAX;
    if (want == has) return;
    if (want) {
        entry.triggerIndex = triggers.size();
        triggers.push_back(&entry);
    } else {
        size_t i = entry.triggerIndex;
        triggers[i] = triggers.back();
        triggers[i]->triggerIndex = i;
        triggers.pop_back();
        entry.triggerIndex = SIZE_MAX;
    }
}

namespace {

// Shapes by part; the lists are emptied, not dropped, between rebuilds, so that their room is
// kept, unless a collider of many parts (a tile map's) leaves more of them than is worth keeping.
struct PartCollector : ColliderShapeSink {
    explicit PartCollector(std::map<uint64_t, std::vector<ColliderShape>>& kept) : parts(kept) {
        if (parts.size() > kKeptParts) parts.clear();
        for (auto& [part, shapes] : parts) shapes.clear();
    }
    static constexpr size_t kKeptParts = 16;
    std::map<uint64_t, std::vector<ColliderShape>>& parts;
    void Add(uint64_t part, const ColliderShape& shape) override { parts[part].push_back(shape); }
};

}  // namespace

void PhysicsScene2D::Impl::Rebuild(ColliderEntry& entry) {
    entry.dirty = false;
    if (!entry.body) return;
    DestroyFixtures(entry);
    entry.reported = ReportedFor(*entry.collider, *entry.body);
    entry.layer = entry.reported->sceneObject().layer();
    entry.scale = entry.collider->transform().lossyScale();
    UpdateTriggerList(entry);
    PartCollector collector(collectedShapes);
    entry.collider->BuildShapes(collector);
    for (const auto& [part, shapes] : collector.parts)
        if (!shapes.empty()) BuildPart(entry, part, shapes);
    if (entry.body->rigidbody) ApplyMass(*entry.body);
}

void PhysicsScene2D::Impl::BuildPart(ColliderEntry& entry, uint64_t part,
                                     const std::vector<ColliderShape>& shapes) {
    BodyEntry& body = *entry.body;
    ++body.shapes;
    auto existing = entry.parts.find(part);
    if (existing != entry.parts.end()) {
        indexScratch = existing->second;
        std::sort(indexScratch.begin(), indexScratch.end());
        index.Remove(entry.indexed, indexScratch);
        for (b2Fixture* f : existing->second) body.body->DestroyFixture(f);
        existing->second.clear();
    }
    if (shapes.empty()) return;
    ShapeFrame frame{&entry.collider->transform(), body.body->GetTransform()};
    const Collider2D& reported = *entry.reported;
    const PhysicsMaterial2D* material = entry.collider->sharedMaterial();
    if (!material && body.rigidbody) material = body.rigidbody->sharedMaterial();
    b2FixtureDef def;
    def.isSensor = reported.isTrigger();
    def.friction = material ? material->friction : 0.4f;
    def.restitution = material ? material->bounciness : 0.0f;
    def.restitutionThreshold = 0.1f;
    def.density = 1.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&entry);
    Vector3 scale = entry.scale;
    float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
    std::vector<b2Fixture*>& fixtures = entry.parts[part];
    const size_t before = fixtures.size();
    for (const ColliderShape& shape : shapes) {
        switch (shape.kind) {
            case ColliderShape::Kind::Circle: {
                b2CircleShape circle;
                circle.m_p = frame(shape.center);
                circle.m_radius = std::max(kWeld, std::fabs(shape.radius) * radiusScale);
                def.shape = &circle;
                fixtures.push_back(body.body->CreateFixture(&def));
                break;
            }
            case ColliderShape::Kind::Polygon: {
                std::vector<b2Vec2> points;
                for (Vector2 p : shape.points) points.push_back(frame(p));
                points = Welded(points);
                if (points.size() < 3 || points.size() > b2_maxPolygonVertices ||
                    PolygonArea(points) < kWeld * kWeld)
                    continue;
                b2PolygonShape polygon;
                polygon.Set(points.data(), static_cast<int32>(points.size()));
                def.shape = &polygon;
                fixtures.push_back(body.body->CreateFixture(&def));
                break;
            }
            case ColliderShape::Kind::Edge: {
                for (size_t i = 0; i + 1 < shape.points.size(); ++i) {
                    b2Vec2 a = frame(shape.points[i]), b = frame(shape.points[i + 1]);
                    if (b2DistanceSquared(a, b) < kWeld * kWeld) continue;
                    b2EdgeShape edge;
                    edge.SetTwoSided(a, b);
                    def.shape = &edge;
                    fixtures.push_back(body.body->CreateFixture(&def));
                }
                break;
            }
        }
        ++shapesBuilt;
    }
    const int layer = IndexLayer(entry);
    for (size_t i = before; i < fixtures.size(); ++i)
        index.Add(entry.indexed, fixtures[i], layer, body.Enabled());
}

int PhysicsScene2D::Impl::IndexLayer(const ColliderEntry& entry) const {
    // A dirty entry's reported collider may be going: it keeps its place until it is rebuilt.
    if (!entry.reported || entry.dirty) return index.LayerOf(entry.indexed, entry.layer);
    return entry.reported->sceneObject().layer();
}

void PhysicsScene2D::Impl::Reindex(BodyEntry& body, b2Vec2 displacement) {
    const bool enabled = body.Enabled();
    for (ColliderEntry* c : body.colliders) index.Update(c->indexed, IndexLayer(*c), enabled, displacement);
}

void PhysicsScene2D::Impl::ReindexLayers() {
    indexedLayers = LayerChangeCount();
    for (BodyEntry* body : bodies)
        for (ColliderEntry* c : body->colliders) {
            const int layer = IndexLayer(*c);
            if (index.LayerOf(c->indexed, layer) != layer) index.Update(c->indexed, layer, body->Enabled());
        }
}

void PhysicsScene2D::Impl::ApplyMass(BodyEntry& body) {
    if (!body.rigidbody || body.body->GetType() != b2_dynamicBody) return;
    // Shapes give the centre and the spread of the mass; the rigidbody gives its amount.
    body.body->ResetMassData();
    b2MassData data;
    body.body->GetMassData(&data);
    float mass = std::max(1e-4f, body.rigidbody->mass());
    float centreTerm = data.mass * b2Dot(data.center, data.center);
    float ownInertia = data.I - centreTerm;
    float ratio = data.mass > 0.0f ? mass / data.mass : 0.0f;
    data.mass = mass;
    ownInertia = ratio > 0.0f ? ownInertia * ratio : 0.5f * mass;
    data.I = ownInertia + mass * b2Dot(data.center, data.center);
    body.body->SetMassData(&data);
}

bool PhysicsScene2D::Impl::TouchesSolids(const BodyEntry& b) {
    for (const b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor()) return true;
    return false;
}

void PhysicsScene2D::Impl::UpdateAwake(BodyEntry& b) {
    // Only solid fixtures meet anything in the physics world (triggers are found apart from it):
    // a kinematic body of triggers alone that has no velocity has nothing to be awake for, and an
    // awake one costs an island of its own every step. A dynamic body stays awake: putting it to
    // sleep would drop the forces given it since the last step.
    b2Body& body = *b.body;
    const bool still = body.GetLinearVelocity() == b2Vec2_zero && body.GetAngularVelocity() == 0.0f;
    body.SetAwake(body.GetType() == b2_dynamicBody || !still || TouchesSolids(b));
}

bool PhysicsScene2D::Impl::MayGoOffline(const BodyEntry& b) {
    const b2Body& body = *b.body;
    if (b.parked || body.GetType() == b2_dynamicBody) return false;
    if (body.GetLinearVelocity() != b2Vec2_zero || body.GetAngularVelocity() != 0.0f) return false;
    return !TouchesSolids(b);
}

void PhysicsScene2D::Impl::SetOffline(BodyEntry& b, bool offline) {
    b.offline = offline;
    b.body->SetEnabled(!offline);
}

void PhysicsScene2D::Impl::UpdateOffline() {
    for (BodyEntry* b : bodies) {
        if (b->offline) {
            if (!MayGoOffline(*b)) SetOffline(*b, false);
        } else if (b->body->IsEnabled() && MayGoOffline(*b)) {
            SetOffline(*b, true);
        }
    }
}

void PhysicsScene2D::Impl::SyncBody(BodyEntry& b) {
    const bool moved = b.transform->ChangedSince(syncedAt);
    // A transform written with the place it had (an agent that stood still) leaves the body as it
    // is: the physics world's own copy of a body's place is dear to move.
    if (moved) {
        const Vector3 p = b.transform->position();
        const float angle = b.AngleOfTransform();
        const b2Transform& xf = b.body->GetTransform();
        if (p.x != xf.p.x || p.y != xf.p.y || angle != b.body->GetAngle()) {
            const b2Vec2 from = xf.p;
            b.body->SetTransform({p.x, p.y}, angle);
            UpdateAwake(b);
            Reindex(b, b2Vec2(p.x, p.y) - from);
            ++bodiesSynced;
        }
    }
    // Colliders below the body's object may have moved on their own, and scale changes reshape
    // them.
    for (ColliderEntry* c : b.colliders) {
        if (c->dirty) continue;
        bool changed = false;
        for (const Transform* t = &c->collider->transform(); t && t != b.transform; t = t->parent())
            if (t->changeStamp() > syncedAt) changed = true;
        if (!changed && moved && c->collider->transform().lossyScale() != c->scale) changed = true;
        if (changed) MarkDirty(*c);
    }
}

bool PhysicsScene2D::Impl::SyncChanged() {
    // A body needs a look when its transform or one above it changed, or the transform of one of
    // its colliders or one between: all lie at or below a changed transform.
    ++syncRound;
    syncList.clear();
    size_t budget = 2 * bodies.size() + 64;
    const auto list = [&](BodyEntry* b) {
        if (!b || b->syncRound == syncRound) return;
        b->syncRound = syncRound;
        syncList.push_back(b);
    };
    for (BodyEntry* b : joined) list(b);
    for (const Transform* changed : Transform::changedList()) {
        if (!changed) continue;
        syncWalk.clear();
        syncWalk.push_back(changed);
        while (!syncWalk.empty()) {
            const Transform* t = syncWalk.back();
            syncWalk.pop_back();
            if (budget-- == 0) return false;
            if (auto it = placed.find(t); it != placed.end()) {
                for (BodyEntry* b : it->second.bodies) list(b);
                for (ColliderEntry* c : it->second.colliders) list(c->body);
            }
            for (int i = 0, n = t->childCount(); i < n; ++i) syncWalk.push_back(t->GetChild(i));
        }
    }
    // In the order of the full walk, which the physics world's own order follows.
    std::sort(syncList.begin(), syncList.end(),
              [](const BodyEntry* a, const BodyEntry* b) { return a->index < b->index; });
    for (BodyEntry* b : syncList) SyncBody(*b);
    return true;
}

void PhysicsScene2D::Impl::DropStillParked() {
    // Colliders of a body that came back whose own objects stayed inactive go, as they would have
    // gone without parking; the others came back with it.
    std::vector<BodyEntry*> back = std::move(unparked);
    unparked.clear();
    std::vector<Collider2D*>& going = parkedScratch;
    going.clear();
    for (BodyEntry* b : back) {
        if (!b->rigidbody || b->parked) continue;
        for (ColliderEntry* c : b->colliders)
            if (c->parked && !c->collider->isActiveAndEnabled()) going.push_back(c->collider);
    }
    back.clear();
    unparked = std::move(back);
    for (Collider2D* c : going) PhysicsScene2D::Unregister(*c);
    going.clear();
}

void PhysicsScene2D::Impl::Sync() {
    if (!unparked.empty()) DropStillParked();
    uint64_t now = Transform::changeCount();
    if (now != syncedAt) {
        const bool listed = Transform::changedListStart() <= syncedAt && SyncChanged();
        if (!listed)
            for (BodyEntry* b : bodies) SyncBody(*b);
        syncedAt = now;
        Transform::ClearChangedList();
        joined.clear();
    }
    if (indexedLayers != LayerChangeCount()) ReindexLayers();
    if (dirty.empty()) return;
    // The two lists trade their room, so marking the next dirty colliders allocates nothing.
    std::vector<ColliderEntry*> rebuild = std::move(rebuildScratch);
    rebuild.clear();
    rebuild.swap(dirty);
    for (ColliderEntry* entry : rebuild)
        if (entry->dirty) Rebuild(*entry);
    rebuild.clear();
    rebuildScratch = std::move(rebuild);
}

void PhysicsScene2D::LayerMatrixChanged() {
    ++impl_->matrixRevision;
    for (auto& [collider, entry] : impl_->colliders)
        for (auto& [part, fixtures] : entry->parts)
            for (b2Fixture* f : fixtures) f->Refilter();
}

void PhysicsScene2D::Impl::RefilterLayers() {
    for (BodyEntry* body : bodies)
        for (ColliderEntry* entry : body->colliders) {
            if (!entry->reported || entry->dirty) continue;
            int layer = entry->reported->sceneObject().layer();
            if (layer == entry->layer) continue;
            entry->layer = layer;
            ++body->shapes;
            for (auto& [part, fixtures] : entry->parts)
                for (b2Fixture* f : fixtures) f->Refilter();
        }
}

// ---- the step -------------------------------------------------------------------------------------

void PhysicsScene2D::Step(float deltaTime) {
    Impl& impl = *impl_;
    if (!(deltaTime > 0.0f)) return;
    impl.Sync();
    impl.RefilterLayers();
    impl.stepDelta = deltaTime;

    // Moves asked for by MovePosition become a velocity for this step only.
    struct Move {
        BodyEntry* body;
        b2Vec2 velocity;
        float angularVelocity;
        std::optional<b2Vec2> target;
        std::optional<float> angle;
    };
    std::vector<Move> moves;
    std::vector<Handle<Rigidbody2D>> pending = std::move(impl.pendingMoves);
    impl.pendingMoves.clear();
    for (const Handle<Rigidbody2D>& handle : pending) {
        Rigidbody2D* r = handle.get();
        // A parked body keeps its targets for when it comes back.
        if (!r || !r->entry_ || r->entry_->parked || (!r->moveTarget_ && !r->rotationTarget_)) continue;
        b2Body* body = r->entry_->body;
        Move move{r->entry_, body->GetLinearVelocity(), body->GetAngularVelocity(), {}, {}};
        if (r->moveTarget_) {
            b2Vec2 target = B2(*r->moveTarget_);
            body->SetLinearVelocity((1.0f / deltaTime) * (target - body->GetPosition()));
            move.target = target;
        }
        if (r->rotationTarget_) {
            float target = *r->rotationTarget_ * Mathf::Deg2Rad;
            body->SetAngularVelocity((target - body->GetAngle()) / deltaTime);
            move.angle = target;
        }
        moves.push_back(move);
        r->moveTarget_.reset();
        r->rotationTarget_.reset();
        body->SetAwake(true);
    }

    impl.UpdateOffline();
    impl.physics.Step(deltaTime, 8, 3);
    ++impl.stepCount;

    for (const Move& m : moves) {
        b2Body* body = m.body->body;
        body->SetLinearVelocity(m.velocity);
        body->SetAngularVelocity(m.angularVelocity);
        // Nothing stops a kinematic body, but the physics world caps how far anything goes in one
        // step; it arrives all the same.
        if (body->GetType() == b2_kinematicBody)
            body->SetTransform(m.target.value_or(body->GetPosition()), m.angle.value_or(body->GetAngle()));
    }

    // Bodies the step moved carry their objects along.
    for (BodyEntry* entry : impl.bodies) {
        b2Body* body = entry->body;
        if (entry->rigidbody && body->GetType() != b2_staticBody && body->IsEnabled())
            impl.Reindex(*entry, deltaTime * body->GetLinearVelocity());
        if (!entry->rigidbody || body->GetType() == b2_staticBody || !body->IsAwake() || !body->IsEnabled())
            continue;
        Transform& t = *entry->transform;
        Vector3 p = t.position();
        b2Vec2 q = body->GetPosition();
        if (p.x != q.x || p.y != q.y) t.SetPosition({q.x, q.y, p.z});
        if (!body->IsFixedRotation()) {
            float angle = body->GetAngle();
            // Compared again only when the body turned or the transform changed since.
            if (angle != entry->comparedAngle || t.changeStamp() != entry->comparedStamp) {
                if (std::fabs(entry->AngleOfTransform() - angle) > 1e-6f) {
                    Vector3 e = t.eulerAngles();
                    t.SetEulerAngles({e.x, e.y, angle * Mathf::Rad2Deg});
                }
                entry->comparedAngle = angle;
                entry->comparedStamp = t.changeStamp();
            }
        }
    }
    // Those writes are the bodies' own: nothing to send back.
    impl.syncedAt = Transform::changeCount();
    Transform::ClearChangedList();
    impl.joined.clear();

    impl.FindTriggerOverlaps();
    impl.Dispatch();
}

}  // namespace engine
