/*
 * Searches, places, scales, clamps and clears transforms through static helpers that hold no
 * state. The name searches funnel into two routines: FindOne goes breadth-first and stops at the
 * first match, while FindAllInto goes depth-first and gathers every match. Single-axis setters and
 * clamps go through a Channel, which reads a whole vector, has one coordinate changed and writes
 * it back. World scale is set indirectly, by measuring what the parents contribute and dividing it
 * out. Loops that reparent, reset or activate children walk a list taken beforehand, so changes to
 * the hierarchy do not disturb them.
 */
#include "core/scene/TransformX.h"

#include <cmath>
#include <deque>

#include "core/values/Vector3X.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace Gravik {

namespace {

// One match among the names is enough. With `exact` off, a candidate only has to contain a wanted
// name, so "Tower" accepts "OldTowerBase"; letter case counts either way.
bool Matches(const Transform& candidate, bool exact, const TransformX::Names& names) {
    const std::string& name = candidate.sceneObject().name();
    for (const std::string& wanted : names) {
        if (exact ? name == wanted : name.find(wanted) != std::string::npos) return true;
    }
    return false;
}

// The queue gives breadth-first order: with Base and Turret as children and Barrel under Base, the
// visits are Base, Turret, Barrel. A match close to the top therefore wins over a deeper one, and
// siblings are tried in child order. The starting transform is not tested.
Transform* FindOne(const Transform& transform, bool exact, const TransformX::Names& names) {
    // Nothing can match without names, so the walk is skipped.
    if (names.empty()) return nullptr;
    std::deque<Transform*> queue;
    for (int i = 0; i < transform.childCount(); ++i) queue.push_back(transform.GetChild(i));
    while (!queue.empty()) {
        Transform* current = queue.front();
        queue.pop_front();
        if (Matches(*current, exact, names)) return current;
        for (int i = 0; i < current->childCount(); ++i) queue.push_back(current->GetChild(i));
    }
    return nullptr;
}

// Appends matches depth-first, a parent before its own descendants: Base, Barrel, Turret for a
// hierarchy where Barrel lies under Base. A matching child's subtree is still searched when
// `recurse` is on.
void FindAllInto(const Transform& transform, bool recurse, bool exact, const TransformX::Names& names,
                 std::vector<Transform*>& out) {
    for (int i = 0; i < transform.childCount(); ++i) {
        Transform* child = transform.GetChild(i);
        if (Matches(*child, exact, names)) out.push_back(child);
        if (recurse) FindAllInto(*child, recurse, exact, names, out);
    }
}

std::vector<Transform*> FindAll(const Transform& transform, bool recurse, bool exact,
                                const TransformX::Names& names) {
    std::vector<Transform*> out;
    if (!names.empty()) FindAllInto(transform, recurse, exact, names, out);
    return out;
}

// Depth-first pre-order, without the starting transform. The layer lists in SceneObjectX pair
// entries with objects by this order, and ResetChildren needs parents to come before their
// descendants.
void CollectRecursive(const Transform& transform, std::vector<Transform*>& out) {
    for (int i = 0; i < transform.childCount(); ++i) {
        Transform* child = transform.GetChild(i);
        out.push_back(child);
        CollectRecursive(*child, out);
    }
}

// The children the operation works on: direct ones, or every descendant.
std::vector<Transform*> Targets(const Transform& transform, bool recursive) {
    return recursive ? TransformX::GetChildrenRecursive(transform) : TransformX::GetChildren(transform);
}

Vector3 ClampVector(Vector3 v, Vector3 min, Vector3 max) {
    return {Mathf::Clamp(v.x, min.x, max.x), Mathf::Clamp(v.y, min.y, max.y),
            Mathf::Clamp(v.z, min.z, max.z)};
}

// Makes a scale usable as a divisor: only an exact zero is replaced, small values pass through.
float OrOne(float v) {
    return v == 0.0f ? 1.0f : v;
}

// One vector of a transform, read and written whole: the per-axis calls change one coordinate of it.
struct Channel {
    // Returns a copy, so a changed coordinate reaches the transform only through `set`.
    Vector3 (*get)(const Transform&);
    void (*set)(Transform&, Vector3);
};

// Lambdas without captures convert to plain function pointers, which lets these tables be
// constants.
constexpr Channel kPosition{[](const Transform& t) { return t.position(); },
                            [](Transform& t, Vector3 v) { t.SetPosition(v); }};
constexpr Channel kLocalPosition{[](const Transform& t) { return t.localPosition(); },
                                 [](Transform& t, Vector3 v) { t.SetLocalPosition(v); }};
// Works on Euler angles, not on the quaternion, so an axis index picks one angle.
constexpr Channel kRotation{[](const Transform& t) { return t.eulerAngles(); },
                            [](Transform& t, Vector3 v) { t.SetEulerAngles(v); }};
constexpr Channel kLocalRotation{[](const Transform& t) { return t.localEulerAngles(); },
                                 [](Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); }};
constexpr Channel kLocalScale{[](const Transform& t) { return t.localScale(); },
                              [](Transform& t, Vector3 v) { t.SetLocalScale(v); }};
// Reads the world scale but writes through SetGlobalScale, so changing one axis recomputes the
// local scale of all three.
constexpr Channel kGlobalScale{[](const Transform& t) { return t.lossyScale(); },
                               [](Transform& t, Vector3 v) { TransformX::SetGlobalScale(t, v); }};

// `axis` is 0, 1 or 2 for x, y or z. The other two coordinates are written back as they were read:
// (4, 7, 9) with axis 1 and value 2 becomes (4, 2, 9).
void SetAxis(Transform& transform, const Channel& channel, int axis, float value) {
    Vector3 v = channel.get(transform);
    v[axis] = value;
    channel.set(transform, v);
}

// Writes the coordinate back even when it already lies in the range. A value of 12 in the range 0
// to 10 becomes 10.
void ClampAxis(Transform& transform, const Channel& channel, int axis, float min, float max) {
    SetAxis(transform, channel, axis, Mathf::Clamp(channel.get(transform)[axis], min, max));
}

}  // namespace

// The list is a snapshot: callers can reparent the children while looping over it.
std::vector<Transform*> TransformX::GetChildren(const Transform& transform) {
    std::vector<Transform*> out;
    out.reserve(static_cast<size_t>(transform.childCount()));
    for (int i = 0; i < transform.childCount(); ++i) out.push_back(transform.GetChild(i));
    return out;
}

std::vector<Transform*> TransformX::GetChildrenRecursive(const Transform& transform) {
    std::vector<Transform*> out;
    CollectRecursive(transform, out);
    return out;
}

Transform* TransformX::FindRecursive(const Transform& transform, const Names& names) {
    return FindOne(transform, true, names);
}

// Looks through all depths, exactly as FindLikeRecursive does.
Transform* TransformX::FindLike(const Transform& transform, const Names& names) {
    return FindOne(transform, false, names);
}

Transform* TransformX::FindLikeRecursive(const Transform& transform, const Names& names) {
    return FindOne(transform, false, names);
}

std::vector<Transform*> TransformX::FindAll(const Transform& transform, const Names& names) {
    // The qualifier is needed: inside the class, plain FindAll names the member functions and
    // hides the helper of the same name. The flags are `recurse`, then `exact`.
    return Gravik::FindAll(transform, false, true, names);
}

std::vector<Transform*> TransformX::FindAllLike(const Transform& transform, const Names& names) {
    return Gravik::FindAll(transform, false, false, names);
}

std::vector<Transform*> TransformX::FindAllRecursive(const Transform& transform, const Names& names) {
    return Gravik::FindAll(transform, true, true, names);
}

std::vector<Transform*> TransformX::FindAllLikeRecursive(const Transform& transform, const Names& names) {
    return Gravik::FindAll(transform, true, false, names);
}

void TransformX::AddChild(Transform& transform, Transform& other) {
    other.SetParent(&transform, true);
}

void TransformX::AddChildren(Transform& transform, const std::vector<Transform*>& others) {
    // Null entries are skipped.
    for (Transform* other : others)
        if (other) AddChild(transform, *other);
}

void TransformX::MoveChildren(Transform* oldParent, Transform* newParent) {
    if (!oldParent || !newParent) return;
    // Moving a child takes it off the old parent's list, so an index loop over the live list would
    // skip some: once child 0 of three has gone, index 1 is the former third. AddChild passes true
    // as the second argument where this passes false.
    for (Transform* child : GetChildren(*oldParent)) child->SetParent(newParent, false);
}

// Position and rotation are copied in world space but scale in local space, so under differently
// scaled parents the two transforms can still differ in world size.
void TransformX::Set(Transform& transform, const Transform& other) {
    transform.SetPosition(other.position());
    transform.SetRotation(other.rotation());
    transform.SetLocalScale(other.localScale());
}

void TransformX::SetLocal(Transform& transform, const Transform& other) {
    transform.SetLocalPosition(other.localPosition());
    transform.SetLocalRotation(other.localRotation());
    transform.SetLocalScale(other.localScale());
}

// Goes to the world origin and rotation, whatever the parent; the parent's scale still applies,
// since only the local scale becomes one.
void TransformX::Reset(Transform& transform) {
    transform.SetPosition(Vector3::zero());
    transform.SetRotation(Quaternion::identity());
    transform.SetLocalScale(Vector3::one());
}

void TransformX::ResetLocal(Transform& transform) {
    transform.SetLocalPosition(Vector3::zero());
    transform.SetLocalRotation(Quaternion::identity());
    transform.SetLocalScale(Vector3::one());
}

void TransformX::ResetChildren(Transform& transform, bool recursive) {
    // Only positions change. In the recursive case parents come first in the list, which matters:
    // a descendant placed at the world origin before its parent moved would be carried away again
    // by that move.
    for (Transform* child : Targets(transform, recursive)) child->SetPosition(Vector3::zero());
}

void TransformX::ResetChildrenLocal(Transform& transform, bool recursive) {
    // Local positions do not depend on the parent's, so the order of the walk has no effect here.
    for (Transform* child : Targets(transform, recursive)) child->SetLocalPosition(Vector3::zero());
}

// The transform's own object keeps its layer; only those below it change.
void TransformX::SetChildLayers(Transform& transform, int layer, bool recursive) {
    for (Transform* child : Targets(transform, recursive)) child->sceneObject().SetLayer(layer);
}

void TransformX::SetChildLayers(Transform& transform, std::string_view layerName, bool recursive) {
    int layer = LayerMask::NameToLayer(layerName);
    // An unknown name leaves all layers as they are.
    if (layer < 0) {
        Log::Warning(Format("SetChildLayers: unknown layer name '{0}'", layerName), &transform.sceneObject());
        return;
    }
    SetChildLayers(transform, layer, recursive);
}

void TransformX::SetPosition(Transform& transform, float x, float y, float z) {
    transform.SetPosition({x, y, z});
}
void TransformX::SetPosition(Transform& transform, Vector3 position) {
    transform.SetPosition(position);
}
void TransformX::SetPosition(Transform& transform, const Transform& other) {
    transform.SetPosition(other.position());
}

void TransformX::SetLocalPosition(Transform& transform, float x, float y, float z) {
    transform.SetLocalPosition({x, y, z});
}
void TransformX::SetLocalPosition(Transform& transform, Vector3 position) {
    transform.SetLocalPosition(position);
}
void TransformX::SetLocalPosition(Transform& transform, const Transform& other) {
    transform.SetLocalPosition(other.localPosition());
}

// The three angles are turned into a quaternion first, so this writes a whole rotation, unlike the
// per-axis setters further down.
void TransformX::SetRotation(Transform& transform, float x, float y, float z) {
    transform.SetRotation(Quaternion::Euler(x, y, z));
}
void TransformX::SetRotation(Transform& transform, Vector3 euler) {
    transform.SetRotation(Quaternion::Euler(euler));
}
void TransformX::SetRotation(Transform& transform, Quaternion rotation) {
    transform.SetRotation(rotation);
}
void TransformX::SetRotation(Transform& transform, const Transform& other) {
    transform.SetRotation(other.rotation());
}

void TransformX::SetLocalRotation(Transform& transform, float x, float y, float z) {
    transform.SetLocalRotation(Quaternion::Euler(x, y, z));
}
void TransformX::SetLocalRotation(Transform& transform, Vector3 euler) {
    transform.SetLocalRotation(Quaternion::Euler(euler));
}
void TransformX::SetLocalRotation(Transform& transform, Quaternion rotation) {
    transform.SetLocalRotation(rotation);
}
void TransformX::SetLocalRotation(Transform& transform, const Transform& other) {
    transform.SetLocalRotation(other.localRotation());
}

void TransformX::SetLocalScale(Transform& transform, float factor) {
    transform.SetLocalScale({factor, factor, factor});
}
void TransformX::SetLocalScale(Transform& transform, float x, float y, float z) {
    transform.SetLocalScale({x, y, z});
}
void TransformX::SetLocalScale(Transform& transform, Vector3 scale) {
    transform.SetLocalScale(scale);
}
void TransformX::SetLocalScale(Transform& transform, const Transform& other) {
    transform.SetLocalScale(other.localScale());
}

void TransformX::SetGlobalScale(Transform& transform, float factor) {
    SetGlobalScale(transform, factor, factor, factor);
}

void TransformX::SetGlobalScale(Transform& transform, float x, float y, float z) {
    // Must come before the read below: with a local scale of one, lossyScale holds just what the
    // parents contribute.
    transform.SetLocalScale(Vector3::one());
    Vector3 parents = transform.lossyScale();
    // For a wanted scale of (6, 6, 6) under parents measuring (2, 4, 0), the local scale becomes
    // (3, 1.5, 6). The zero axis is divided by one, which avoids an infinite or undefined result;
    // its world scale stays zero.
    transform.SetLocalScale({x / OrOne(parents.x), y / OrOne(parents.y), z / OrOne(parents.z)});
}

void TransformX::SetGlobalScale(Transform& transform, Vector3 scale) {
    SetGlobalScale(transform, scale.x, scale.y, scale.z);
}
void TransformX::SetGlobalScale(Transform& transform, const Transform& other) {
    // The other scale is read before the call, so passing the transform itself works even though
    // its local scale is reset to one on the way.
    SetGlobalScale(transform, other.lossyScale());
}

void TransformX::ClampPos(Transform& transform, Vector3 min, Vector3 max) {
    transform.SetPosition(ClampVector(transform.position(), min, max));
}
// Limits x and y only; z is written back unchanged.
void TransformX::ClampPos(Transform& transform, Vector2 min, Vector2 max) {
    Vector3 p = transform.position();
    transform.SetPosition({Mathf::Clamp(p.x, min.x, max.x), Mathf::Clamp(p.y, min.y, max.y), p.z});
}
void TransformX::ClampRot(Transform& transform, Vector3 min, Vector3 max) {
    // Compares plain angle numbers without wrapping: a reading of 350 against the range -30 to 30
    // gives 30. The limits must be stated in the range that eulerAngles reports.
    transform.SetEulerAngles(ClampVector(transform.eulerAngles(), min, max));
}
// The limits apply to the local scale, so the world size also depends on the parents.
void TransformX::ClampScale(Transform& transform, Vector3 min, Vector3 max) {
    transform.SetLocalScale(ClampVector(transform.localScale(), min, max));
}

// The setters from here on differ only in the channel and the axis they hand to SetAxis.
void TransformX::SetPositionX(Transform& transform, float value) {
    SetAxis(transform, kPosition, 0, value);
}
void TransformX::SetPositionY(Transform& transform, float value) {
    SetAxis(transform, kPosition, 1, value);
}
void TransformX::SetPositionZ(Transform& transform, float value) {
    SetAxis(transform, kPosition, 2, value);
}
void TransformX::SetLocalPositionX(Transform& transform, float value) {
    SetAxis(transform, kLocalPosition, 0, value);
}
void TransformX::SetLocalPositionY(Transform& transform, float value) {
    SetAxis(transform, kLocalPosition, 1, value);
}
void TransformX::SetLocalPositionZ(Transform& transform, float value) {
    SetAxis(transform, kLocalPosition, 2, value);
}
// Reads the three world Euler angles, replaces one and writes all three back.
void TransformX::SetRotationX(Transform& transform, float value) {
    SetAxis(transform, kRotation, 0, value);
}
void TransformX::SetRotationY(Transform& transform, float value) {
    SetAxis(transform, kRotation, 1, value);
}
void TransformX::SetRotationZ(Transform& transform, float value) {
    SetAxis(transform, kRotation, 2, value);
}
void TransformX::SetLocalRotationX(Transform& transform, float value) {
    SetAxis(transform, kLocalRotation, 0, value);
}
void TransformX::SetLocalRotationY(Transform& transform, float value) {
    SetAxis(transform, kLocalRotation, 1, value);
}
void TransformX::SetLocalRotationZ(Transform& transform, float value) {
    SetAxis(transform, kLocalRotation, 2, value);
}
void TransformX::SetLocalScaleX(Transform& transform, float value) {
    SetAxis(transform, kLocalScale, 0, value);
}
void TransformX::SetLocalScaleY(Transform& transform, float value) {
    SetAxis(transform, kLocalScale, 1, value);
}
void TransformX::SetLocalScaleZ(Transform& transform, float value) {
    SetAxis(transform, kLocalScale, 2, value);
}
// Goes through SetGlobalScale by way of the channel, so the local scale is briefly one on all axes
// during the call.
void TransformX::SetGlobalScaleX(Transform& transform, float value) {
    SetAxis(transform, kGlobalScale, 0, value);
}
void TransformX::SetGlobalScaleY(Transform& transform, float value) {
    SetAxis(transform, kGlobalScale, 1, value);
}
void TransformX::SetGlobalScaleZ(Transform& transform, float value) {
    SetAxis(transform, kGlobalScale, 2, value);
}
// The clamps that follow pair a channel with an axis in the same way; `min` should not exceed
// `max`.
void TransformX::ClampPosX(Transform& transform, float min, float max) {
    ClampAxis(transform, kPosition, 0, min, max);
}
void TransformX::ClampPosY(Transform& transform, float min, float max) {
    ClampAxis(transform, kPosition, 1, min, max);
}
void TransformX::ClampPosZ(Transform& transform, float min, float max) {
    ClampAxis(transform, kPosition, 2, min, max);
}
void TransformX::ClampRotX(Transform& transform, float min, float max) {
    ClampAxis(transform, kRotation, 0, min, max);
}
void TransformX::ClampRotY(Transform& transform, float min, float max) {
    ClampAxis(transform, kRotation, 1, min, max);
}
void TransformX::ClampRotZ(Transform& transform, float min, float max) {
    ClampAxis(transform, kRotation, 2, min, max);
}
// Like ClampScale, these limit the local scale.
void TransformX::ClampScaleX(Transform& transform, float min, float max) {
    ClampAxis(transform, kLocalScale, 0, min, max);
}
void TransformX::ClampScaleY(Transform& transform, float min, float max) {
    ClampAxis(transform, kLocalScale, 1, min, max);
}
void TransformX::ClampScaleZ(Transform& transform, float min, float max) {
    ClampAxis(transform, kLocalScale, 2, min, max);
}

// Treats the two transforms as opposite corners of the allowed range, so each coordinate of `min`
// should be no greater than that of `max`. Position and rotation are compared in world space,
// scale in local space.
void TransformX::Clamp(Transform& transform, const Transform& min, const Transform& max) {
    ClampPos(transform, min.position(), max.position());
    ClampRot(transform, min.eulerAngles(), max.eulerAngles());
    ClampScale(transform, min.localScale(), max.localScale());
}

// Picks a point in the unit circle and stretches it by the radius, so the result lies at most
// `radius` away in the xy plane and z is kept. A point of (0.5, -0.5) with radius 4 moves (1, 2,
// 3) to (3, 0, 3).
Vector3 TransformX::Offset(Vector3 position, float radius) {
    Vector2 p = Random::insideUnitCircle();
    return {position.x + p.x * radius, position.y + p.y * radius, position.z};
}

void TransformX::Offset(Transform& transform, float radius) {
    transform.SetPosition(Offset(transform.position(), radius));
}

Vector3 TransformX::GetOffset(Vector3 position, float max) {
    return Offset(position, max);
}

Vector3 TransformX::GetOffset(const Transform& transform, float max) {
    return Offset(transform.position(), max);
}

// Uses the random point for its direction only and draws the distance separately from `min` to
// `max`, giving a ring instead of a disc. The point (0.3, 0.4) has length 0.5 and direction (0.6,
// 0.8); a distance of 10 then adds 6 to x and 8 to y.
Vector3 TransformX::GetOffset(Vector3 position, float min, float max) {
    Vector2 p = Random::insideUnitCircle();
    float length = p.magnitude();
    // The exact centre has no direction: the zero vector avoids a division by zero and leaves the
    // position unmoved.
    Vector2 u = length > 0.0f ? Vector2(p.x / length, p.y / length) : Vector2::zero();
    float d = Random::Range(min, max);
    return {position.x + u.x * d, position.y + u.y * d, position.z};
}

Vector3 TransformX::GetOffset(const Transform& transform, float min, float max) {
    return GetOffset(transform.position(), min, max);
}

Vector3 TransformX::GetOffsetX(Vector3 position, float magnitude) {
    return Vector3X::WithY(GetOffset(position, magnitude), 0.0f);
}
Vector3 TransformX::GetOffsetX(const Transform& transform, float magnitude) {
    return GetOffsetX(transform.position(), magnitude);
}
Vector3 TransformX::GetOffsetY(Vector3 position, float magnitude) {
    return Vector3X::WithX(GetOffset(position, magnitude), 0.0f);
}
Vector3 TransformX::GetOffsetY(const Transform& transform, float magnitude) {
    return GetOffsetY(transform.position(), magnitude);
}

Vector3 TransformX::OffsetX(Vector3 position, float magnitude) {
    return Vector3X::WithX(position, Random::Range(-magnitude, magnitude));
}
Vector3 TransformX::OffsetY(Vector3 position, float magnitude) {
    return Vector3X::WithY(position, Random::Range(-magnitude, magnitude));
}
void TransformX::OffsetX(Transform& transform, float magnitude) {
    transform.SetPosition(OffsetX(transform.position(), magnitude));
}
void TransformX::OffsetY(Transform& transform, float magnitude) {
    transform.SetPosition(OffsetY(transform.position(), magnitude));
}

Vector3 TransformX::SnapPosition(Transform& transform, float nearest) {
    transform.SetPosition(Vector3X::Snap(transform.position(), nearest));
    // Read back from the transform, so the caller gets the position it now holds.
    return transform.position();
}

void TransformX::LookAt2D(Transform& transform, Vector3 target, float speed) {
    Vector3 d = (target - transform.position()).normalized();
    // The angle is measured from the positive x axis, so it is the object's x axis that turns to
    // the target: a target straight above gives 90 degrees. Depth has no influence on the angle.
    float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    Quaternion goal = Quaternion::Euler(0.0f, 0.0f, angle);
    // Turns by a limited step per call, so reaching the goal may take many frames. The limit
    // scales with the frame time: a speed of 90 with a frame of 0.02 seconds allows 1.8.
    transform.SetRotation(Quaternion::RotateTowards(transform.rotation(), goal, speed * Time::deltaTime()));
}

void TransformX::Billboard(Transform& transform, Camera* camera) {
    // A null camera means the main one, looked up again at each call.
    if (!camera) camera = Camera::main();
    if (!camera) {
        Log::Warning("TransformX::Billboard: no camera to face", &transform.sceneObject());
        return;
    }
    // Takes over the camera's rotation instead of aiming at its position, so all objects treated
    // this way stand parallel to one another.
    transform.SetRotation(camera->transform().rotation());
}

void TransformX::DestroyChildren(Transform& transform) {
    // Destruction is deferred, so the child count does not drop during the walk.
    for (Transform* child : GetChildren(transform)) Object::Destroy(&child->sceneObject());
}

void TransformX::DestroyChildrenImmediate(Transform& transform) {
    // The count is read afresh each time because immediate destruction shortens the list; index 0
    // stays valid as long as one child is left.
    while (transform.childCount() > 0) {
        Transform* child = transform.GetChild(0);
        int before = transform.childCount();
        Object::DestroyImmediate(&child->sceneObject());
        // A child the engine refused to free would loop for ever.
        if (transform.childCount() >= before) break;
    }
}

bool TransformX::SetChildActive(Transform& transform, int index, bool active) {
    // Checks both ends before GetChild is reached: with three children, indices 0 to 2 are
    // accepted.
    if (index < 0 || index >= transform.childCount()) return false;
    transform.GetChild(index)->sceneObject().SetActive(active);
    return true;
}

void TransformX::SetAllChildrenActive(Transform& transform, bool active) {
    // Reaches direct children only, and works on the snapshot, so children added or moved
    // meanwhile do not alter the walk.
    for (Transform* child : GetChildren(transform)) child->sceneObject().SetActive(active);
}

}  // namespace Gravik
