#pragma once
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/scene/Handle.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;
class Transform;

struct ContactPoint2D {
    Vector2 point = Vector2::zero();
    // Points from the other collider towards the receiving one.
    Vector2 normal = Vector2::zero();
    float separation = 0.0f;
};

// A contact between two solid colliders, as the receiving side sees it: `collider` is the other
// one, `otherCollider` its own. Valid for the duration of the callback.
class Collision2D {
public:
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    // The other collider's rigidbody, or nullptr when it is static.
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    // The other body's velocity relative to the receiving one's when the contact began.
    Vector2 relativeVelocity = Vector2::zero();
    // Where they touch (empty in an exit).
    std::vector<ContactPoint2D> contacts;

    // The other side's object and transform.
    SceneObject& gameObject() const;
    Transform& transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
