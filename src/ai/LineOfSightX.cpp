/*
 * Answers whether a target can be seen from a point by casting rays along a band between the two.
 * The public functions turn an object origin into a point with OriginOf and end in TestWithPivot,
 * which packs the settings into a Query and runs Test on the straight aim and, if allowed and
 * needed, on two turned aims. Test casts the band's edges, and sometimes its centre, through Cast
 * and sums the rays up as full, partial or no sight. Nothing is kept between calls, so an answer
 * holds only for the scene as it stood.
 */
#include "ai/LineOfSightX.h"

#include "ai/ILineOfSightOffset.h"
#include "core/scene/Layer.h"
#include "core/scene/LayerUtility.h"
#include "core/values/Vector2X.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"

using namespace engine;

namespace Gravik {

namespace {

// What a test needs besides its two ends.
struct Query {
    // Held by reference, so a Query must not outlive the transform; TestWithPivot builds one per
    // call and drops it on return.
    const Transform& target;
    int targetLayer;
    float width;
    // Partial sight is not enough, so Test may not stop after a left edge that reaches.
    bool fullyVisible;
    // The caller reads the exact outcome, so the right edge is cast even when the left one already
    // reaches.
    bool getLosStatus;
    int32_t mask;
};

// Collects the layers a ray can hit, one bit per layer: target layer 9 adds 1 << 9 = 512. The
// target's own layer has to be in the mask, because Cast counts a ray as reaching only when it
// stops on that layer.
int32_t BlockingMask(int targetLayer, const std::vector<int>* obstacleLayers) {
    int32_t mask = LayerUtility::GetWallLayerMask() | (1 << static_cast<int>(Layer::LineOfSightObstacle));
    if (targetLayer > 0) mask |= 1 << targetLayer;
    // A null list adds nothing. Entries outside 0 to 31 are skipped, as a 32-bit mask has no bit
    // for them.
    if (obstacleLayers)
        for (int layer : *obstacleLayers)
            if (layer >= 0 && layer < 32) mask |= 1 << layer;
    return mask;
}

// With a target layer both flags can be false, as when a wall stops the ray, so one is not the
// opposite of the other. Without a target layer they are equal.
struct Ray {
    bool reached;
    bool clear;  // hit nothing at all
};

// With a target layer, the first hit that is not on it (a wall, an obstacle) ends the ray, and a
// hit on the target or one of its parents reaches it; other targets in front are passed.
Ray Cast(const Query& q, Vector2 start, Vector2 direction, float length) {
    const bool hasTargetLayer = q.targetLayer > 0;
    // Decides whether a hit ends the ray. Layers that sight ignores are passed even when the mask
    // holds them, but only if there is a target layer; without one the first hit ends it.
    const auto stops = [&](const Collider2D& collider) {
        if (!hasTargetLayer) return true;
        const int layer = collider.sceneObject().layer();
        if (LayerUtility::IsIgnoreLineOfSightLayer(layer)) return false;
        return layer != q.targetLayer || q.target.IsChildOf(collider.transform());
    };
    bool any = false;
    if (!hasTargetLayer) {
        Physics2D::RaycastUntil(start, direction, length, q.mask, stops, &any);
        return {!any, !any};
    }
    // The other targets on the target layer only pass the ray: the physics searches that layer
    // for the target alone, and for the others only when nothing else was met.
    const RaycastHit2D first =
        Physics2D::RaycastUntil(start, direction, length, q.mask, stops, &any, 1 << q.targetLayer, q.target);
    // Null when nothing stopped the ray, which counts as not reached. Checking the layer alone is
    // enough here, since stops lets a collider on the target layer end the ray only if it belongs
    // to the target.
    const Collider2D* stopper = first.collider.get();
    return {stopper && stopper->sceneObject().layer() == q.targetLayer, !any};
}

// Judges one aim from at most three casts. The target in the query stays the same for a turned
// aim; only the end point differs.
LineOfSightResult Test(const Query& q, const Vector3& from, const Vector3& to) {
    // Ends less than 0.5 apart count as full sight without a ray, whatever lies between them.
    if (Vector3::Distance(from, to) < 0.5f) return LineOfSightResult::Full(false);
    const Vector2 start(from.x, from.y);
    const Vector2 d(to.x - from.x, to.y - from.y);
    const float length = d.magnitude();
    // Ends that differ only in z have no direction in the plane, and the division below would be
    // by zero.
    if (length <= 0.0f) return LineOfSightResult::Full(false);
    // For d = (0, 4) this is (4, 0) / 4 = (1, 0); with a width of 1 the edges then start 0.5 to
    // either side of the origin.
    const Vector2 right = Vector2(d.y, -d.x) / length;  // d turned a quarter clockwise
    const float h = q.width / 2.0f;

    const Ray left = Cast(q, start - right * h, d, length);
    // Without width both edges lie on the centre line, so this one ray decides and the outcome is
    // never partial.
    if (q.width == 0.0f) return left.reached ? LineOfSightResult::Full(false) : LineOfSightResult::None();
    // For a yes-or-no question that accepts partial sight, a second ray could not change the
    // answer. Left may therefore understate the sight here, which is why callers that read the
    // status set getLosStatus.
    if (!q.fullyVisible && !q.getLosStatus && left.reached) return LineOfSightResult::Left(false);
    const Ray rightRay = Cast(q, start + right * h, d, length);

    // An edge that hits nothing may have passed beside a target narrower than the band: with a
    // width of 2 and a target 1 wide, both edges can miss it while the centre meets it. So when
    // neither edge was blocked and at least one was clear, the centre ray decides alone, between
    // full and none.
    if ((left.clear && rightRay.reached) || ((left.reached || left.clear) && rightRay.clear))
        return Cast(q, start, d, length).reached ? LineOfSightResult::Full(false) : LineOfSightResult::None();
    if (left.reached && rightRay.reached) return LineOfSightResult::Full(false);
    // From here on, an edge that reaches stands beside one that was blocked. A clear edge beside a
    // blocked one ends as none, without a centre ray.
    if (left.reached) return LineOfSightResult::Left(false);
    if (rightRay.reached) return LineOfSightResult::Right(false);
    return LineOfSightResult::None();
}

// Full and Partial are the only statuses to compare, because Test passes false to the factories; a
// turned aim is told by Pivoted instead.
bool Enough(const LineOfSightResult& r, bool fullyVisible) {
    return r.Status == LineOfSightStatus::Full || (r.Status == LineOfSightStatus::Partial && !fullyVisible);
}

// Tries the straight aim, then one turned by pivotAmount to each side, and returns the first that
// is enough. With three casts per aim, a call makes up to nine.
LineOfSightResult TestWithPivot(const Vector3& from, const Transform& target, int targetLayer, float width,
                                bool fullyVisible, bool allowPivot, bool getLosStatus,
                                const std::vector<int>* obstacleLayers) {
    const Query q{target,       targetLayer,  width,
                  fullyVisible, getLosStatus, BlockingMask(targetLayer, obstacleLayers)};
    const Vector3 to = target.position();
    const LineOfSightResult r0 = Test(q, from, to);
    if (!allowPivot || Enough(r0, fullyVisible)) return r0;

    const Vector3 v = to - from;
    LineOfSightResult turned[2];
    const float angles[2] = {LineOfSightX::pivotAmount, -LineOfSightX::pivotAmount};
    for (int i = 0; i < 2; ++i) {
        // The turn leaves z alone and moves only the end point: for v = (10, 0) the aim ends about
        // 0.87 to the side of the target.
        const Vector2 aim = Vector2X::Rotate(Vector2(v.x, v.y), angles[i]);
        const Vector3 direction(aim.x, aim.y, v.z);
        turned[i] = Test(q, from, from + direction);
        turned[i].Pivoted = true;
        turned[i].Direction = direction;
        if (Enough(turned[i], fullyVisible)) return turned[i];
    }
    const LineOfSightResult* tried[] = {&r0, &turned[0], &turned[1]};
    // Partial sight gets this far only when full sight was asked for. The straight aim is looked
    // at first, so a turned one is returned only if the straight one saw nothing.
    for (const LineOfSightResult* r : tried)
        if (r->Status == LineOfSightStatus::Partial) return *r;
    return LineOfSightResult::None();
}

Vector3 OriginOf(const Component& origin) {
    return origin.transform().position() + LineOfSightX::GetLineOfSightOffset(origin);
}

Vector3 OriginOf(const SceneObject& origin) {
    return origin.transform().position() + LineOfSightX::GetLineOfSightOffset(origin);
}

}  // namespace

// The factories leave Direction at zero; TestWithPivot fills it in for a turned aim.
LineOfSightResult LineOfSightResult::Full(bool pivoted) {
    return {pivoted ? LineOfSightStatus::FullPivot : LineOfSightStatus::Full, pivoted, true, true,
            Vector3::zero()};
}

// Left and Right share a status, so only LeftLos and RightLos tell which edge reached.
LineOfSightResult LineOfSightResult::Left(bool pivoted) {
    return {pivoted ? LineOfSightStatus::PartialPivot : LineOfSightStatus::Partial, pivoted, true, false,
            Vector3::zero()};
}

LineOfSightResult LineOfSightResult::Right(bool pivoted) {
    return {pivoted ? LineOfSightStatus::PartialPivot : LineOfSightStatus::Partial, pivoted, false, true,
            Vector3::zero()};
}

LineOfSightResult LineOfSightResult::None() {
    return {};
}

// Passes false for getLosStatus, which lets Test stop after the left edge when partial sight will
// do. With fullyVisible, a partial result left over from the pivot tries still counts as no.
bool LineOfSightX::HasLineOfSight(const Vector3& origin, const Transform& target, int targetLayer,
                                  float width, bool fullyVisible, bool allowPivot,
                                  const std::vector<int>* obstacleLayers) {
    const LineOfSightResult r =
        TestWithPivot(origin, target, targetLayer, width, fullyVisible, allowPivot, false, obstacleLayers);
    return fullyVisible ? r.Status == LineOfSightStatus::Full : r.Status != LineOfSightStatus::None;
}

bool LineOfSightX::HasLineOfSight(const Component& origin, const Transform& target, int targetLayer,
                                  float width, bool fullyVisible, bool allowPivot,
                                  const std::vector<int>* obstacleLayers) {
    return HasLineOfSight(OriginOf(origin), target, targetLayer, width, fullyVisible, allowPivot,
                          obstacleLayers);
}

bool LineOfSightX::HasLineOfSight(const SceneObject& origin, const Transform& target, int targetLayer,
                                  float width, bool fullyVisible, bool allowPivot,
                                  const std::vector<int>* obstacleLayers) {
    return HasLineOfSight(OriginOf(origin), target, targetLayer, width, fullyVisible, allowPivot,
                          obstacleLayers);
}

LineOfSightStatus LineOfSightX::GetLineOfSight(const Vector3& origin, const Transform& target,
                                               int targetLayer, float width, bool fullyVisible,
                                               bool allowPivot, const std::vector<int>* obstacleLayers) {
    return GetLineOfSightResult(origin, target, targetLayer, width, fullyVisible, allowPivot, obstacleLayers)
        .Status;
}

LineOfSightStatus LineOfSightX::GetLineOfSight(const Component& origin, const Transform& target,
                                               int targetLayer, float width, bool fullyVisible,
                                               bool allowPivot, const std::vector<int>* obstacleLayers) {
    return GetLineOfSight(OriginOf(origin), target, targetLayer, width, fullyVisible, allowPivot,
                          obstacleLayers);
}

LineOfSightResult LineOfSightX::GetLineOfSightResult(const Vector3& origin, const Transform& target,
                                                     int targetLayer, float width, bool fullyVisible,
                                                     bool allowPivot,
                                                     const std::vector<int>* obstacleLayers) {
    // True here makes Test cast both edges, so that full sight is not reported as partial.
    return TestWithPivot(origin, target, targetLayer, width, fullyVisible, allowPivot, true, obstacleLayers);
}

LineOfSightResult LineOfSightX::GetLineOfSightResult(const Component& origin, const Transform& target,
                                                     int targetLayer, float width, bool fullyVisible,
                                                     bool allowPivot,
                                                     const std::vector<int>* obstacleLayers) {
    return GetLineOfSightResult(OriginOf(origin), target, targetLayer, width, fullyVisible, allowPivot,
                                obstacleLayers);
}

LineOfSightResult LineOfSightX::GetLineOfSightResult(const SceneObject& origin, const Transform& target,
                                                     int targetLayer, float width, bool fullyVisible,
                                                     bool allowPivot,
                                                     const std::vector<int>* obstacleLayers) {
    return GetLineOfSightResult(OriginOf(origin), target, targetLayer, width, fullyVisible, allowPivot,
                                obstacleLayers);
}

Vector3 LineOfSightX::GetLineOfSightOffset(const Component& object) {
    return GetLineOfSightOffset(object.sceneObject());
}

// An object whose entity has no registered offset looks from its own position.
Vector3 LineOfSightX::GetLineOfSightOffset(const SceneObject& object) {
    const ILineOfSightOffset* offset = EntityManager::Get<ILineOfSightOffset>(object);
    return offset ? offset->Offset() : Vector3::zero();
}

Vector3 LineOfSightX::GetLineOfSightPosition(const Transform& transform) {
    return transform.position() + GetLineOfSightOffset(transform);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(LineOfSightStatus, "LineOfSightStatus") {
    type.Values();
}
