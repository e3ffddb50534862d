#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Gravik {

// Operations on transforms and plain positions. Searches take a list of names; a name matches
// exactly (equal) or "like" (contained in the object's name), both case-sensitive. The transform
// itself is never a search candidate.
struct TransformX {
    using Names = std::vector<std::string>;

    // Children and name searches.
    static std::vector<engine::Transform*> GetChildren(const engine::Transform& transform);
    // Depth-first pre-order: each child, then its descendants, then the next child.
    static std::vector<engine::Transform*> GetChildrenRecursive(const engine::Transform& transform);
    // The one-result searches look at every descendant, breadth-first; the first transform that
    // matches any name wins (the order of the names never decides between transforms).
    static engine::Transform* FindRecursive(const engine::Transform& transform, const Names& names);
    static engine::Transform* FindLike(const engine::Transform& transform, const Names& names);
    static engine::Transform* FindLikeRecursive(const engine::Transform& transform, const Names& names);
    // Direct children only.
    static std::vector<engine::Transform*> FindAll(const engine::Transform& transform, const Names& names);
    static std::vector<engine::Transform*> FindAllLike(const engine::Transform& transform,
                                                       const Names& names);
    // All descendants, depth-first pre-order.
    static std::vector<engine::Transform*> FindAllRecursive(const engine::Transform& transform,
                                                            const Names& names);
    static std::vector<engine::Transform*> FindAllLikeRecursive(const engine::Transform& transform,
                                                                const Names& names);

    // Re-parenting, copying, resetting.
    // `other` keeps its world placement.
    static void AddChild(engine::Transform& transform, engine::Transform& other);
    static void AddChildren(engine::Transform& transform, const std::vector<engine::Transform*>& others);
    // Keeps the children's local placement; nothing happens when either side is missing.
    static void MoveChildren(engine::Transform* oldParent, engine::Transform* newParent);
    // World position, world rotation and local scale of `other`.
    static void Set(engine::Transform& transform, const engine::Transform& other);
    static void SetLocal(engine::Transform& transform, const engine::Transform& other);
    static void Reset(engine::Transform& transform);
    static void ResetLocal(engine::Transform& transform);
    static void ResetChildren(engine::Transform& transform, bool recursive);
    static void ResetChildrenLocal(engine::Transform& transform, bool recursive);
    // The transform's own object keeps its layer.
    static void SetChildLayers(engine::Transform& transform, int layer, bool recursive);
    // An unknown layer name changes nothing (with a log line).
    static void SetChildLayers(engine::Transform& transform, std::string_view layerName, bool recursive);

    // Position.
    static void SetPosition(engine::Transform& transform, float x, float y, float z);
    static void SetPosition(engine::Transform& transform, engine::Vector3 position);
    static void SetPosition(engine::Transform& transform, const engine::Transform& other);
    static void SetLocalPosition(engine::Transform& transform, float x, float y, float z);
    static void SetLocalPosition(engine::Transform& transform, engine::Vector3 position);
    static void SetLocalPosition(engine::Transform& transform, const engine::Transform& other);
    static void SetPositionX(engine::Transform& transform, float x);
    static void SetPositionY(engine::Transform& transform, float y);
    static void SetPositionZ(engine::Transform& transform, float z);
    static void SetLocalPositionX(engine::Transform& transform, float x);
    static void SetLocalPositionY(engine::Transform& transform, float y);
    static void SetLocalPositionZ(engine::Transform& transform, float z);

    // Rotation; Euler forms are degrees.
    static void SetRotation(engine::Transform& transform, float x, float y, float z);
    static void SetRotation(engine::Transform& transform, engine::Vector3 euler);
    static void SetRotation(engine::Transform& transform, engine::Quaternion rotation);
    static void SetRotation(engine::Transform& transform, const engine::Transform& other);
    static void SetLocalRotation(engine::Transform& transform, float x, float y, float z);
    static void SetLocalRotation(engine::Transform& transform, engine::Vector3 euler);
    static void SetLocalRotation(engine::Transform& transform, engine::Quaternion rotation);
    static void SetLocalRotation(engine::Transform& transform, const engine::Transform& other);
    // The rotation rebuilt from the current Euler angles with one of them replaced.
    static void SetRotationX(engine::Transform& transform, float angle);
    static void SetRotationY(engine::Transform& transform, float angle);
    static void SetRotationZ(engine::Transform& transform, float angle);
    static void SetLocalRotationX(engine::Transform& transform, float angle);
    static void SetLocalRotationY(engine::Transform& transform, float angle);
    static void SetLocalRotationZ(engine::Transform& transform, float angle);

    // Scale.
    static void SetLocalScale(engine::Transform& transform, float factor);
    static void SetLocalScale(engine::Transform& transform, float x, float y, float z);
    static void SetLocalScale(engine::Transform& transform, engine::Vector3 scale);
    static void SetLocalScale(engine::Transform& transform, const engine::Transform& other);
    static void SetLocalScaleX(engine::Transform& transform, float x);
    static void SetLocalScaleY(engine::Transform& transform, float y);
    static void SetLocalScaleZ(engine::Transform& transform, float z);
    // A world scale: the local scale divided by the parents' accumulated scale, where a parent
    // component of exactly 0 counts as 1.
    static void SetGlobalScale(engine::Transform& transform, float factor);
    static void SetGlobalScale(engine::Transform& transform, float x, float y, float z);
    static void SetGlobalScale(engine::Transform& transform, engine::Vector3 scale);
    // `other`'s world scale.
    static void SetGlobalScale(engine::Transform& transform, const engine::Transform& other);
    static void SetGlobalScaleX(engine::Transform& transform, float x);
    static void SetGlobalScaleY(engine::Transform& transform, float y);
    static void SetGlobalScaleZ(engine::Transform& transform, float z);

    // Clamps: below min gives min, else above max gives max.
    static void ClampPos(engine::Transform& transform, engine::Vector3 min, engine::Vector3 max);
    // x and y only.
    static void ClampPos(engine::Transform& transform, engine::Vector2 min, engine::Vector2 max);
    static void ClampRot(engine::Transform& transform, engine::Vector3 min, engine::Vector3 max);
    static void ClampScale(engine::Transform& transform, engine::Vector3 min, engine::Vector3 max);
    static void ClampPosX(engine::Transform& transform, float min, float max);
    static void ClampPosY(engine::Transform& transform, float min, float max);
    static void ClampPosZ(engine::Transform& transform, float min, float max);
    static void ClampRotX(engine::Transform& transform, float min, float max);
    static void ClampRotY(engine::Transform& transform, float min, float max);
    static void ClampRotZ(engine::Transform& transform, float min, float max);
    static void ClampScaleX(engine::Transform& transform, float min, float max);
    static void ClampScaleY(engine::Transform& transform, float min, float max);
    static void ClampScaleZ(engine::Transform& transform, float min, float max);
    // Position, Euler angles and local scale each between those of the two transforms.
    static void Clamp(engine::Transform& transform, const engine::Transform& min,
                      const engine::Transform& max);

    // Random offsets in the xy plane; z is kept.
    // A point inside the circle of the radius around the position.
    static engine::Vector3 Offset(engine::Vector3 position, float radius);
    static void Offset(engine::Transform& transform, float radius);
    static engine::Vector3 GetOffset(engine::Vector3 position, float max);
    static engine::Vector3 GetOffset(const engine::Transform& transform, float max);
    // A point between min and max away from the position, in a random direction.
    static engine::Vector3 GetOffset(engine::Vector3 position, float min, float max);
    // The same ring around the transform's world position; the transform does not move.
    static engine::Vector3 GetOffset(const engine::Transform& transform, float min, float max);
    static engine::Vector3 GetOffsetX(engine::Vector3 position, float magnitude);
    static engine::Vector3 GetOffsetX(const engine::Transform& transform, float magnitude);
    static engine::Vector3 GetOffsetY(engine::Vector3 position, float magnitude);
    static engine::Vector3 GetOffsetY(const engine::Transform& transform, float magnitude);
    // The coordinate replaced by a value in [-magnitude, magnitude].
    static engine::Vector3 OffsetX(engine::Vector3 position, float magnitude);
    static engine::Vector3 OffsetY(engine::Vector3 position, float magnitude);
    static void OffsetX(engine::Transform& transform, float magnitude);
    static void OffsetY(engine::Transform& transform, float magnitude);

    // Snapping, turning, children's life.
    // Snaps the world position to multiples of `nearest` and returns it.
    static engine::Vector3 SnapPosition(engine::Transform& transform, float nearest);
    // Turns about z toward the target point by at most `speed` degrees per second of scaled time.
    static void LookAt2D(engine::Transform& transform, engine::Vector3 target, float speed);
    // World rotation := the camera's; without a camera the main one. With neither, a log line and
    // no change.
    static void Billboard(engine::Transform& transform, engine::Camera* camera = nullptr);
    // Requests the destruction of every current child; they go at the end of the frame.
    static void DestroyChildren(engine::Transform& transform);
    static void DestroyChildrenImmediate(engine::Transform& transform);
    // False, changing nothing, when the index is not a child's.
    static bool SetChildActive(engine::Transform& transform, int index, bool active);
    static void SetAllChildrenActive(engine::Transform& transform, bool active);
};

}  // namespace Gravik
