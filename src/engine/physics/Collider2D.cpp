/*
 * Turns collider settings into simple shapes for Box2D and answers box and point queries from the
 * fixtures made of them. A setter stores its value and calls ShapeChanged, which only marks the
 * scene's entry dirty; physics later calls BuildShapes to write the pieces into a sink. Queries on
 * the fixtures therefore call Sync first, so that pending changes are in. Pieces are in the
 * object's local space with the offset already added. Setters that change how contacts are
 * reported end the current pairs before they store the new value.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsSceneImpl.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, zero when all three are in line. For (0,0), (1,0), (0,1) it gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Sums the cross products of neighbouring corners, the last one paired with the first. A
// counter-clockwise path gives a positive area, a clockwise one a negative area, which is how
// Triangulate tells the winding.
float SignedArea(const std::vector<Vector2>& path) {
    float area = 0.0f;
    for (size_t i = 0; i < path.size(); ++i) {
        const Vector2& p = path[i];
        const Vector2& q = path[(i + 1) % path.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return 0.5f * area;
}

// True only for a proper crossing, where each segment has its ends strictly on both sides of the
// other. Segments that merely touch, or lie along one line, give a zero and do not count.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// Tests each pair of edges that are not neighbours, so the work grows with the square of the point
// count. Neighbours share a corner and are left out by starting at i + 2. A path that only touches
// itself passes.
bool SelfCrossing(const std::vector<Vector2>& path) {
    size_t n = path.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsCross(path[i], path[(i + 1) % n], path[j], path[(j + 1) % n])) return true;
        }
    return false;
}

// Expects a, b, c counter-clockwise. Points on an edge or corner count as inside, so a corner
// lying on the cut line keeps Triangulate from clipping there.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Splits a simple polygon into triangles by clipping ears.
std::vector<std::array<Vector2, 3>> Triangulate(std::vector<Vector2> path) {
    // The path is taken by value because clipping uses it up. The default square of
    // PolygonCollider2D loses its first corner, giving the triangle of corners 3, 0, 1, and the
    // remaining 1, 2, 3 become the second.
    std::vector<std::array<Vector2, 3>> out;
    // The corner test and InTriangle below both rely on counter-clockwise order, so a clockwise
    // path is turned round first.
    if (SignedArea(path) < 0) std::reverse(path.begin(), path.end());
    // Each pass removes one point, so n points need n - 3 passes; the guard lies far above that
    // (33 against 2 for five points).
    size_t guard = path.size() * path.size() + 8;
    while (path.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < path.size(); ++i) {
            size_t n = path.size();
            Vector2 a = path[(i + n - 1) % n], b = path[i], c = path[(i + 1) % n];
            if (Cross(a, b, c) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                // The ear's own corners would count as inside it, so they are left out.
                if (k == i || k == (i + n - 1) % n || k == (i + 1) % n) continue;
                if (InTriangle(path[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            // Cutting off the ear's tip leaves a polygon with one corner fewer and the same
            // winding. The indices have shifted, so the search starts over.
            path.erase(path.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Only flat corners left: drop one and go on.
            path.erase(path.begin());
        }
    }
    if (path.size() == 3) out.push_back({path[0], path[1], path[2]});
    return out;
}

}  // namespace

// Turns the four corners about the centre, then moves them there; they run counter-clockwise at
// any angle. Negative sizes count as positive. Size (2, 1) at 90 degrees about the origin takes
// the corner (-1, -0.5) to (0.5, -1).
ColliderShape ColliderShape::Box(Vector2 center, Vector2 size, float angleDegrees) {
    ColliderShape shape;
    shape.kind = Kind::Polygon;
    float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    float a = angleDegrees * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    for (Vector2 corner : {Vector2(-hx, -hy), Vector2(hx, -hy), Vector2(hx, hy), Vector2(-hx, hy)})
        shape.points.push_back(
            {center.x + c * corner.x - s * corner.y, center.y + s * corner.x + c * corner.y});
    return shape;
}

ColliderShape ColliderShape::Circle(Vector2 center, float radius) {
    ColliderShape shape;
    shape.kind = Kind::Circle;
    shape.center = center;
    shape.radius = radius;
    return shape;
}

// The subclass part is already destroyed here, so Unregister must not lead to a call of
// BuildShapes.
Collider2D::~Collider2D() {
    PhysicsScene2D::Unregister(*this);
}

void Collider2D::OnEnable() {
    PhysicsScene2D::Register(*this);
}

// Parks the collider instead of unregistering it: an entry may remain, which is why the queries
// below check its parked flag as well as the scene.
void Collider2D::OnDisable() {
    PhysicsScene2D::Park(*this);
}

// Does nothing while the collider has no scene or no entry there, so settings can be written
// before it is enabled; the shapes are then built from the stored values.
void Collider2D::ShapeChanged() {
    if (!scene_) return;
    auto& impl = *scene_->impl_;
    auto it = impl.colliders.find(this);
    if (it != impl.colliders.end()) impl.MarkDirty(*it->second);
}

// Replaces one part at once, without marking the whole collider dirty. The shapes given must agree
// with what BuildShapes would write for that part, since a later full rebuild takes everything
// from there.
void Collider2D::RebuildPart(uint64_t part, const std::vector<ColliderShape>& shapes) {
    if (!scene_) return;
    auto& impl = *scene_->impl_;
    auto it = impl.colliders.find(this);
    if (it == impl.colliders.end()) return;
    ColliderEntry& entry = *it->second;
    // A full rebuild that is due takes the new part with it.
    if (entry.dirty || !entry.body || !entry.reported) return;
    impl.BuildPart(entry, part, shapes);
    if (entry.body->rigidbody) impl.ApplyMass(*entry.body);
}

void Collider2D::SetIsTrigger(bool isTrigger) {
    if (isTrigger_ == isTrigger) return;
    // Its contacts change kind: the current ones end now.
    if (scene_) scene_->impl_->EndPairsOf(*this);
    isTrigger_ = isTrigger;
    ShapeChanged();
    // Colliders merged into a composite take its trigger flag.
    if (dynamic_cast<CompositeCollider2D*>(this) && scene_) {
        // Marks every collider of the rigidbody, merged or not. A composite that is disabled or
        // has no rigidbody gets nullptr here and marks none.
        if (Rigidbody2D* rb = attachedRigidbody())
            for (ColliderEntry* other : rb->entry_->colliders) scene_->impl_->MarkDirty(*other);
    }
}

void Collider2D::SetOffset(Vector2 offset) {
    // Exactly equal: a copy refilled from its template writes every field again.
    if (offset.x == offset_.x && offset.y == offset_.y) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetSharedMaterial(PhysicsMaterial2D* material) {
    // The same material, or none for none (a handle never set, not one whose material went).
    if (sharedMaterial_.get() == material && (material || sharedMaterial_.InstanceId() == 0)) return;
    sharedMaterial_ = material;
    ShapeChanged();
}

void Collider2D::SetUsedByComposite(bool used) {
    if (usedByComposite_ == used) return;
    // Must come before the flag changes: the flag decides whether contacts are reported under this
    // collider or its composite, and the current ones began under the old value.
    if (scene_) scene_->impl_->EndPairsOf(*this);
    usedByComposite_ = used;
    ShapeChanged();
}

// Reads the entry as it stands, without the Sync that bounds and OverlapPoint make.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    return entry_ && entry_->body && !entry_->parked ? entry_->body->rigidbody : nullptr;
}

Bounds Collider2D::bounds() const {
    Vector3 at = transform().position();
    Bounds out(at, Vector3::zero());
    if (!scene_ || (entry_ && entry_->parked)) return out;
    scene_->impl_->Sync();
    auto it = scene_->impl_->colliders.find(this);
    if (it == scene_->impl_->colliders.end()) return out;
    // A b2AABB starts without a value, so the first box is copied and only later ones are combined
    // with it.
    bool any = false;
    b2AABB box;
    for (auto& [part, fixtures] : it->second->parts) {
        for (b2Fixture* f : fixtures) {
            const b2Shape* shape = f->GetShape();
            // A Box2D chain has one child for each segment, other shapes have just one; the loop
            // covers both.
            for (int child = 0; child < shape->GetChildCount(); ++child) {
                b2AABB b;
                shape->ComputeAABB(&b, f->GetBody()->GetTransform(), child);
                // Without the physics world's skin around polygons and edges.
                if (shape->GetType() != b2Shape::e_circle) {
                    // ComputeAABB has widened the box by this radius on each side. With a radius
                    // of 0.01, a box 1 wide comes out as 1.02 and is brought back to 1. A circle's
                    // radius is its real size and stays.
                    b2Vec2 skin(shape->m_radius, shape->m_radius);
                    b.lowerBound += skin;
                    b.upperBound -= skin;
                }
                if (any) {
                    box.Combine(b);
                } else {
                    box = b;
                    any = true;
                }
            }
        }
    }
    if (!any) return out;
    out.SetMinMax({box.lowerBound.x, box.lowerBound.y, at.z}, {box.upperBound.x, box.upperBound.y, at.z});
    return out;
}

// Box2D's edge and chain shapes contain no point, so fixtures of those kinds never match.
bool Collider2D::OverlapPoint(Vector2 point) const {
    if (!scene_ || (entry_ && entry_->parked)) return false;
    scene_->impl_->Sync();
    auto it = scene_->impl_->colliders.find(this);
    if (it == scene_->impl_->colliders.end()) return false;
    for (auto& [part, fixtures] : it->second->parts)
        for (b2Fixture* f : fixtures)
            if (f->TestPoint({point.x, point.y})) return true;
    return false;
}

void BoxCollider2D::SetSize(Vector2 size) {
    if (size.x == size_.x && size.y == size_.y) return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(ColliderShapeSink& sink) const {
    sink.Add(0, ColliderShape::Box(offset(), size_));
}

void CircleCollider2D::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(ColliderShapeSink& sink) const {
    sink.Add(0, ColliderShape::Circle(offset(), radius_));
}

void CapsuleCollider2D::SetSize(Vector2 size) {
    if (size.x == size_.x && size.y == size_.y) return;
    size_ = size;
    ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    if (direction == direction_) return;
    direction_ = direction;
    ShapeChanged();
}

// Builds two circles and a box between them, all in part 0. The default 0.5 by 1 vertical capsule
// has radius 0.25 and half 0.25: circles at 0.25 above and below the centre, and a 0.5 by 0.5 box.
void CapsuleCollider2D::BuildShapes(ColliderShapeSink& sink) const {
    Vector2 size(std::fabs(size_.x), std::fabs(size_.y));
    bool vertical = direction_ == CapsuleDirection2D::Vertical;
    float radius = 0.5f * (vertical ? size.x : size.y);
    float length = vertical ? size.y : size.x;
    // Shorter than it is wide: a circle.
    float half = std::max(0.0f, 0.5f * length - radius);
    Vector2 axis = vertical ? Vector2(0.0f, 1.0f) : Vector2(1.0f, 0.0f);
    Vector2 c = offset();
    sink.Add(0, ColliderShape::Circle(c + axis * half, radius));
    // With half at 0 both circles would coincide and the box would be flat, so the one circle
    // stands alone. A vertical size of (1, 0.5) gives a circle of radius 0.5.
    if (half > 0.0f) {
        sink.Add(0, ColliderShape::Circle(c - axis * half, radius));
        sink.Add(0, ColliderShape::Box(c, vertical ? Vector2(size.x, 2 * half) : Vector2(2 * half, size.y)));
    }
}

PolygonCollider2D::PolygonCollider2D() {
    paths_.push_back({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
}

// A negative count acts as 0. Paths added by growing are empty, and BuildShapes skips them with a
// warning until they get points.
void PolygonCollider2D::SetPathCount(int count) {
    paths_.resize(static_cast<size_t>(std::max(0, count)));
    ShapeChanged();
}

std::vector<Vector2> PolygonCollider2D::GetPath(int index) const {
    if (index < 0 || index >= pathCount()) return {};
    return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (!GRAVIK_ASSERT(index >= 0, Format("PHYSICS: SetPath on '{0}' got the index {1}", name(), index)))
        return;
    // Indices skipped over become empty paths: setting index 3 on a collider with one path leaves
    // 1 and 2 empty.
    if (index >= pathCount()) paths_.resize(static_cast<size_t>(index) + 1);
    paths_[static_cast<size_t>(index)] = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::SetPaths(std::vector<std::vector<Vector2>> paths) {
    paths_ = std::move(paths);
    ShapeChanged();
}

// Each path is filled on its own, so a path inside another adds triangles and cuts no hole. A bad
// path is skipped and the others are still built.
void PolygonCollider2D::BuildShapes(ColliderShapeSink& sink) const {
    for (size_t i = 0; i < paths_.size(); ++i) {
        std::vector<Vector2> path;
        for (Vector2 p : paths_[i]) path.push_back(p + offset());
        if (path.size() < 3 || SelfCrossing(path)) {
            Log::Warning(
                Format("PHYSICS: path {0} of the polygon collider of '{1}' is skipped: it needs 3 or more "
                       "points and must not cross itself",
                       i, name()),
                this);
            continue;
        }
        for (const auto& triangle : Triangulate(path)) {
            ColliderShape shape;
            shape.points.assign(triangle.begin(), triangle.end());
            sink.Add(0, shape);
        }
    }
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::BuildShapes(ColliderShapeSink& sink) const {
    // Too few points add no shape, here without a log line.
    if (points_.size() < 2) return;
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Edge;
    for (Vector2 p : points_) shape.points.push_back(p + offset());
    sink.Add(0, shape);
}

}  // namespace engine

GRAVIK_REFLECT(engine::Collider2D, "Collider2D") {
    using C = engine::Collider2D;
    // Properties go through the setters, so a value written by reflection to a registered collider
    // also marks its shape for rebuilding.
    type.Base<engine::Behaviour>()
        .Property("isTrigger", &C::isTrigger, &C::SetIsTrigger, engine::Access::Public, true)
        .Property("offset", &C::offset, &C::SetOffset, engine::Access::Public, true)
        .Property("usedByComposite", &C::usedByComposite, &C::SetUsedByComposite, engine::Access::Public,
                  true);
}

GRAVIK_REFLECT(engine::BoxCollider2D, "BoxCollider2D") {
    using C = engine::BoxCollider2D;
    type.Base<engine::Collider2D>().Property("size", &C::size, &C::SetSize, engine::Access::Public, true);
}

GRAVIK_REFLECT(engine::CircleCollider2D, "CircleCollider2D") {
    using C = engine::CircleCollider2D;
    type.Base<engine::Collider2D>().Property("radius", &C::radius, &C::SetRadius, engine::Access::Public,
                                             true);
}

GRAVIK_REFLECT(engine::CapsuleDirection2D, "CapsuleDirection2D") {
    type.Values();
}

GRAVIK_REFLECT(engine::CapsuleCollider2D, "CapsuleCollider2D") {
    using C = engine::CapsuleCollider2D;
    type.Base<engine::Collider2D>()
        .Property("size", &C::size, &C::SetSize, engine::Access::Public, true)
        .Property("direction", &C::direction, &C::SetDirection, engine::Access::Public, true);
}

GRAVIK_REFLECT(engine::PolygonCollider2D, "PolygonCollider2D") {
    using C = engine::PolygonCollider2D;
    type.Base<engine::Collider2D>().Property("paths", &C::paths, &C::SetPaths, engine::Access::Public, true);
}

GRAVIK_REFLECT(engine::EdgeCollider2D, "EdgeCollider2D") {
    using C = engine::EdgeCollider2D;
    type.Base<engine::Collider2D>().Property("points", &C::points, &C::SetPoints, engine::Access::Public,
                                             true);
}

GRAVIK_REFLECT(engine::CompositeCollider2D, "CompositeCollider2D") {
    type.Base<engine::Collider2D>();
}
