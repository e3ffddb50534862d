#pragma once
#include <cstdint>
#include <optional>

#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {

class PhysicsMaterial2D;
class PhysicsScene2D;
struct BodyEntry;

GRAVIK_ENUM(RigidbodyType2D, int32_t, (Dynamic, 0), (Kinematic, 1), (Static, 2));
GRAVIK_ENUM(ForceMode2D, int32_t, (Force, 0), (Impulse, 1));

// Lets physics move its object: dynamic bodies respond to forces and contacts, kinematic ones move
// only by velocity or MovePosition and push dynamic ones aside, static ones stay. The colliders of
// the object and of its children (down to another rigidbody) belong to it. There is no gravity:
// the world is seen from above.
//
// Values set while the body is not simulated (or not enabled) are kept and applied when it is.
class Rigidbody2D : public Behaviour {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic) {
        SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }
    // A body that is not simulated takes part in nothing: no motion, contacts or queries.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float mass() const { return mass_; }
    void SetMass(float mass);
    // Slows the motion by this fraction per second (roughly).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // The material of its colliders that set none.
    PhysicsMaterial2D* sharedMaterial() const { return sharedMaterial_.get(); }
    void SetSharedMaterial(PhysicsMaterial2D* material);

    // The body's place, which is the object's after each physics step.
    Vector2 position() const;
    // Degrees about z.
    float rotation() const;
    // Moves the body there over the next physics step (kinematic bodies arrive exactly; dynamic
    // ones are carried there unless a contact stops them). The last call before a step counts.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);
    // A force acts over the next step; an impulse changes the velocity at once. Dynamic bodies
    // only.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene2D;
    friend class Collider2D;
    void QueueMove();
    PhysicsScene2D* scene_ = nullptr;
    BodyEntry* entry_ = nullptr;  // the physics world's body while enabled

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    Handle<PhysicsMaterial2D> sharedMaterial_;
    // Kept while there is no body.
    Vector2 velocity_ = Vector2::zero();
    float angularVelocity_ = 0.0f;
    std::optional<Vector2> moveTarget_;
    std::optional<float> rotationTarget_;
};

}  // namespace engine
