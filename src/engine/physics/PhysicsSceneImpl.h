#pragma once
// Internals of PhysicsScene2D, shared by its source files. Not for use outside engine/physics.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/LayerTrees.h"
#include "engine/physics/PhysicsScene2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/LayerChanges.h"

namespace engine {

class Transform;
class World;

struct ColliderEntry;

// A physics-world body: a rigidbody's, or the fixed one of a collider without a rigidbody.
struct BodyEntry {
    b2Body* body = nullptr;
    Transform* transform = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // nullptr for a collider's own static body
    std::vector<ColliderEntry*> colliders;
    size_t index = 0;        // slot in Impl::bodies
    uint64_t syncRound = 0;  // the last Impl::syncRound that listed it
    // Its rigidbody's object went inactive: the body stays in the physics world, switched off,
    // with its colliders' fixtures, for when the object comes back (a pooled shot).
    bool parked = false;
    // Held switched off in the physics world, which has nothing to do for it: a static or
    // kinematic body of triggers alone without a velocity (a standing range, a monster moved by
    // its agent). Trigger overlaps and queries are found apart from the physics world, so for
    // everything else it is enabled; the step switches it back on once it has a velocity, a solid
    // fixture or another type.
    bool offline = false;
    bool Enabled() const { return offline || body->IsEnabled(); }
    // What the overlaps of its fixtures depend on besides its place: bumped when a fixture is
    // made or destroyed, a collider's layer changes or the body's type does. What the last look at trigger
    // overlaps saw of it.
    uint64_t shapes = 0;
    uint64_t seenShapes = UINT64_MAX;
    b2Transform seenXf;
    bool seenEnabled = false;
    bool moved = true;  // since the last look
    // The transform's rotation and the angle it gave when last synced, and the body's angle and
    // the transform's stamp when the step last compared them: the same inputs give the same answer.
    Quaternion syncedRotation{0, 0, 0, 0};
    float syncedAngle = 0.0f;
    float comparedAngle = 0.0f;
    uint64_t comparedStamp = UINT64_MAX;
    float AngleOfTransform();
    void Reset();  // as made, keeping its list's room
};

struct ColliderEntry {
    Collider2D* collider = nullptr;
    // What contacts and queries report: the collider, or the composite it is merged into.
    Collider2D* reported = nullptr;
    BodyEntry* body = nullptr;
    std::unique_ptr<BodyEntry> ownBody;  // when static
    std::unordered_map<uint64_t, std::vector<b2Fixture*>> parts;
    bool dirty = true;  // shapes to rebuild before the next step or query
    int layer = 0;      // the reported collider's layer when its fixtures were filtered
    Vector3 scale = Vector3::one();
    size_t triggerIndex = SIZE_MAX;  // slot in Impl::triggers
    int32_t indexed = -1;            // its fixtures' list in Impl::index
    // Switched off with its parked body: fixtures kept, no pairs, counted as not enabled.
    bool parked = false;
    // The behaviours its contact callbacks go to (its object's, then its rigidbody's object's),
    // kept while neither object's component list changes, and the callbacks some of them may take
    // (Behaviour::TakesContact bits).
    struct Receivers {
        std::vector<Handle<Behaviour>> list;
        uint64_t ownRevision = 0;
        const SceneObject* bodyObject = nullptr;
        uint64_t bodyRevision = 0;
        uint8_t takes = 0;
        // Per callback bit: the place in `list` of the only behaviour that may take it, or -1
        // when several may (none may: `takes` says so).
        std::array<int16_t, 8> sole{};
    } receivers;
    void Reset();  // as made, keeping its lists' room
};

// Two colliders in contact (reported colliders, lower instance id first).
struct ContactPair {
    Handle<Collider2D> a, b;
    bool trigger = false;
    int fixtureContacts = 0;                     // solid: touching fixture pairs
    uint64_t seenStep = 0;                       // trigger: the last step that found them overlapping
    bool entered = false;                        // Enter was sent
    Vector2 relativeVelocity = Vector2::zero();  // b's velocity relative to a's
    // Normals from a to b; one contact's manifold, so copies of a pair never allocate.
    std::array<ContactPoint2D, b2_maxManifoldPoints> contacts;
    int contactCount = 0;
};
using PairKey = std::pair<int32_t, int32_t>;

struct PhysicsScene2D::Impl : b2ContactFilter, b2ContactListener {
    explicit Impl(World& world);
    ~Impl() override;

    World* world;
    b2World physics{b2Vec2(0.0f, 0.0f)};
    std::unordered_map<const Collider2D*, std::unique_ptr<ColliderEntry>> colliders;
    std::unordered_map<const Rigidbody2D*, std::unique_ptr<BodyEntry>> rigidbodies;
    // Entries of colliders and rigidbodies that went, for the next ones.
    std::vector<decltype(colliders)::node_type> spareColliders;
    std::vector<decltype(rigidbodies)::node_type> spareBodies;
    std::vector<ColliderEntry*> detachScratch;
    std::vector<BodyEntry*> bodies;
    std::vector<ColliderEntry*> triggers;
    std::vector<ColliderEntry*> dirty;
    std::map<PairKey, ContactPair> pairs;  // in key order, the order callbacks go in
    // Pairs by key for direct look-up; the nodes of ended pairs are kept for the next ones.
    std::unordered_map<uint64_t, ContactPair*> pairIndex;
    std::vector<std::map<PairKey, ContactPair>::node_type> sparePairs;
    std::vector<std::unordered_map<uint64_t, ContactPair*>::node_type> spareIndex;
    ContactPair* FindPair(const PairKey& key);
    ContactPair& AddPair(const PairKey& key);  // a pair not yet made
    std::map<PairKey, ContactPair>::iterator ErasePair(std::map<PairKey, ContactPair>::iterator it);
    // Each collider's partners in pairs, so that ending a collider's pairs looks at its own.
    std::unordered_map<int32_t, std::vector<int32_t>> partners;
    // Nodes of colliders that lost their last partner, with their lists' room, for the next ones.
    std::vector<std::unordered_map<int32_t, std::vector<int32_t>>::node_type> sparePartners;
    void AddPartners(const PairKey& key);
    void AddPartner(int32_t of, int32_t partner);
    void RemovePartners(const PairKey& key);
    std::vector<PairKey> endScratch;
    std::vector<ContactPair> endedScratch;  // EndPairsOf's, taken while its exits go out
    uint64_t pairsEnded = 0;  // counts EndPairsOf calls that removed pairs, so Dispatch can resume
    // Bodies given a MovePosition or MoveRotation since the last step.
    std::vector<Handle<Rigidbody2D>> pendingMoves;
    uint64_t syncedAt = 0;  // Transform::changeCount() when bodies last matched their transforms
    uint64_t stepCount = 0;
    uint64_t shapesBuilt = 0;
    uint64_t bodiesSynced = 0;
    float stepDelta = 0.02f;

    // Bodies and colliders.
    void AddBody(BodyEntry& body);
    void RemoveBody(BodyEntry& body);
    void Attach(ColliderEntry& entry);  // to its rigidbody's body, or its own static one
    void Detach(ColliderEntry& entry);
    void MarkDirty(ColliderEntry& entry);
    void Rebuild(ColliderEntry& entry);
    void BuildPart(ColliderEntry& entry, uint64_t part, const std::vector<ColliderShape>& shapes);
    void DestroyFixtures(ColliderEntry& entry);
    // Above this many fixtures a collider's are destroyed in bulk.
    static constexpr size_t kBulkFixtures = 64;
    static size_t FixtureCount(const ColliderEntry& entry);
    void FlushNewProxies();
    // The query index follows the fixtures: made and destroyed with them, moved with their bodies,
    // and with their colliders' layers (looked at again whenever any object's layer changed).
    LayerTrees index;
    uint64_t indexedLayers = 0;  // LayerChangeCount() when the index last looked
    std::vector<b2Fixture*> indexScratch;
    int IndexLayer(const ColliderEntry& entry) const;
    // `displacement`: how far the body was just moved, when it was.
    void Reindex(BodyEntry& body, b2Vec2 displacement = b2Vec2(0.0f, 0.0f));
    void ReindexLayers();
    void UpdateTriggerList(ColliderEntry& entry);
    void ApplyMass(BodyEntry& body);
    Collider2D* ReportedFor(const Collider2D& collider, const BodyEntry& body) const;
    // Re-attaches the registered colliders at or below the transform; with `onlyMoved`, only those
    // that belong to another body than the one they are on.
    void ReattachBelow(const Transform& root, bool onlyMoved = false);
    // The body a collider belongs to now: its nearest enabled rigidbody's, else none.
    BodyEntry* OwnerOf(const Collider2D& collider) const;
    // Parking: a rigidbody whose object goes inactive keeps its body switched off, and its
    // colliders their fixtures; coming back switches them on without making them again. Unpark
    // of a collider is false when it belongs elsewhere now (it is then registered anew).
    void ParkBody(BodyEntry& body);
    void UnparkBody(BodyEntry& body);
    bool UnparkCollider(ColliderEntry& entry);
    // Registered colliders on no body (their rigidbody went and they are going too).
    std::vector<ColliderEntry*> loose;
    // Bodies back since the last sync, and the colliders they kept whose objects did not come back.
    std::vector<BodyEntry*> unparked;
    std::vector<Collider2D*> parkedScratch;
    void DropStillParked();
    // Brings bodies and shapes up to date with transforms and settings.
    void Sync();
    void SyncBody(BodyEntry& body);
    // After a body was placed: awake when it is dynamic or has a solid fixture or a velocity, else
    // asleep.
    void UpdateAwake(BodyEntry& body);
    static bool TouchesSolids(const BodyEntry& body);
    // Before the physics world steps: bodies it has nothing to do for are switched off there, and
    // those it has something to do for again are switched back on.
    void UpdateOffline();
    static bool MayGoOffline(const BodyEntry& body);
    void SetOffline(BodyEntry& body, bool offline);
    // Syncs only the bodies at or below the transforms changed since the last sync, from the
    // transforms' list of changes; false (having synced nothing) when that walk would cost more
    // than looking at every body.
    bool SyncChanged();
    // What each transform places: bodies that follow it and colliders on its object.
    struct Placed {
        std::vector<BodyEntry*> bodies;
        std::vector<ColliderEntry*> colliders;
    };
    std::unordered_map<const Transform*, Placed> placed;
    std::vector<std::unordered_map<const Transform*, Placed>::node_type> sparePlaced;
    static constexpr size_t kSpareNodes = 256;
    std::vector<ColliderEntry*> reattachScratch;                     // ReattachBelow's
    std::vector<ColliderEntry*> rebuildScratch;                      // the sync's dirty list, traded
    std::map<uint64_t, std::vector<ColliderShape>> collectedShapes;  // Rebuild's
    void Place(const Transform& transform, BodyEntry* body, ColliderEntry* collider);
    void Unplace(const Transform& transform, BodyEntry* body, ColliderEntry* collider);
    uint64_t syncRound = 0;
    // Bodies made or given a collider since the last sync: their transforms may be newer than it
    // without having changed since they were made.
    std::vector<BodyEntry*> joined;
    std::vector<BodyEntry*> syncList;        // SyncChanged's scratch
    std::vector<const Transform*> syncWalk;  // SyncChanged's scratch

    // Contacts.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    ContactPair* PairFor(b2Contact* contact, bool create);
    void FindTriggerOverlaps();
    // Trigger overlaps are kept from step to step: a pair of two bodies that neither moved nor
    // changed their fixtures since the last step overlaps as it did, and is not tested again.
    // Each step only the triggers of bodies that moved look for what they meet, and the fixtures
    // that moved for the standing triggers they meet. A change of the layer matrix has every
    // trigger look again.
    std::vector<b2Fixture*> movedFixtures;
    uint32_t stillTriggerLayers = 0;  // the layers of triggers on bodies that did not move
    // The layers holding a solid or a fixture of a moving body: all that a moving trigger looks
    // for (the standing triggers of the others, a tower's range, find it in turn).
    uint32_t meetableLayers = 0;
    uint64_t matrixRevision = 0, overlapMatrix = UINT64_MAX;
    // Marks the bodies that moved since the last look and lists their fixtures; true when every
    // trigger must look again.
    bool MarkMovedBodies();
    // Whether trigger `t` (a fixture of a trigger collider) may meet fixture `o` at all: the pairs
    // looked for are a trigger with a moving fixture of a layer it touches, and a moving trigger
    // with a standing solid of such a layer.
    static bool MayMeet(const ColliderEntry& t, const ColliderEntry& o, uint32_t touches);
    // Counts the pair of `t` and `o` as overlapping this step when their shapes do.
    void Consider(b2Fixture* t, b2Fixture* o);
    void Dispatch();
    // Sends exits for every pair of the reported collider now and forgets them.
    void EndPairsOf(const Collider2D& reported);
    void RefilterLayers();
    static ColliderEntry* EntryOfCollider(const Collider2D& collider) { return collider.entry_; }

    // Queries.
    // Appends the ray's hits in the mask, unsorted; with `stops`, only those up to just past the
    // nearest it accepts.
    // With `stoppersFrom`, the layers of `onlyMask` are searched only for the fixtures reported as
    // the colliders of that transform and its parents.
    void GatherRay(Vector2 origin, Vector2 direction, float distance, int32_t layerMask,
                   const std::function<bool(const Collider2D&)>* stops, std::vector<RaycastHit2D>& hits,
                   int32_t onlyMask = 0, const Transform* stoppersFrom = nullptr);
    std::vector<RaycastHit2D> rayHits;  // RaycastUntil's scratch
};

// Small shared helpers.

// Map nodes are kept when their entries go, with the room of what they hold, and given to the next
// entries: what comes and goes every step (pairs, pooled monsters) costs no allocation. The node
// given back keeps its old value for the caller to reset.
template <typename Map>
typename Map::iterator InsertSpare(Map& map, std::vector<typename Map::node_type>& spare,
                                   const typename Map::key_type& key) {
    if (spare.empty()) return map.try_emplace(key).first;
    typename Map::node_type node = std::move(spare.back());
    spare.pop_back();
    node.key() = key;
    return map.insert(std::move(node)).position;
}
template <typename Map>
void EraseToSpare(Map& map, std::vector<typename Map::node_type>& spare, typename Map::iterator it,
                  size_t keep) {
    if (spare.size() < keep)
        spare.push_back(map.extract(it));
    else
        map.erase(it);
}
inline ColliderEntry* EntryOf(b2Fixture* fixture) {
    return reinterpret_cast<ColliderEntry*>(fixture->GetUserData().pointer);
}
bool LayersCollide(int a, int b);
// Exact overlap of two shapes (Box2D's skin around polygons left out).
bool ShapesOverlap(const b2Shape& a, int childA, const b2Transform& xfA, const b2Shape& b, int childB,
                   const b2Transform& xfB);

}  // namespace engine
