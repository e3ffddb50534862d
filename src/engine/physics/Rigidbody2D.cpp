/*
 * Keeps two copies of a 2D body's settings: the component's own fields and, while entry_ is set,
 * the Box2D body behind it. Setters store the field first and then pass the value on, so a setting
 * made without a body is kept. Getters for motion and place prefer the live body, since simulation
 * changes it without touching the fields. Angles are degrees here and radians in Box2D, so they
 * are converted at each crossing.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsSceneImpl.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    PhysicsScene2D::Unregister(*this);
}

void Rigidbody2D::OnEnable() {
    PhysicsScene2D::Register(*this);
}

// Parks the entry instead of unregistering it, so entry_ can still be set on a disabled body. That
// is why methods below test entry_->parked as well as entry_.
void Rigidbody2D::OnDisable() {
    PhysicsScene2D::Park(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (bodyType_ == type) return;
    bodyType_ = type;
    if (!entry_) return;
    ++entry_->shapes;  // what its fixtures may meet changes
    b2Body* body = entry_->body;
    body->SetType(type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                  : type == RigidbodyType2D::Static  ? b2_staticBody
                                                     : b2_dynamicBody);
    // Must follow SetType: Box2D recomputes mass from the fixtures when the type changes, which
    // would replace the configured mass.
    scene_->impl_->ApplyMass(*entry_);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated_ == simulated) return;
    simulated_ = simulated;
    if (!entry_) return;
    if (!simulated) {
        // Its contacts end as if its colliders were switched off.
        for (ColliderEntry* c : entry_->colliders)
            if (c->reported) scene_->impl_->EndPairsOf(*c->reported);
    } else {
        // It may have been moved while away.
        Vector3 p = transform().position();
        // Only x, y and the z angle reach the body; depth and the other two angles have no meaning
        // in the 2D world.
        entry_->body->SetTransform({p.x, p.y}, transform().eulerAngles().z * Mathf::Deg2Rad);
    }
    // A parked body stays off until it comes back.
    if (entry_ && !entry_->parked) {
        entry_->offline = false;
        entry_->body->SetEnabled(simulated);
        scene_->impl_->Reindex(*entry_);
    }
}

Vector2 Rigidbody2D::velocity() const {
    if (!entry_) return velocity_;
    b2Vec2 v = entry_->body->GetLinearVelocity();
    return {v.x, v.y};
}

// Box2D ignores a velocity given to a static body, so velocity() then still reads zero although
// velocity_ holds the new value.
void Rigidbody2D::SetVelocity(Vector2 velocity) {
    velocity_ = velocity;
    if (entry_) entry_->body->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::angularVelocity() const {
    return entry_ ? entry_->body->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (entry_) entry_->body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetMass(float mass) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives; the
    // previous mass stays in force.
    if (!(mass > 0.0f)) {
        Log::Error(Format("PHYSICS: the mass of '{0}' must be above 0, not {1}", name(), mass), this);
        return;
    }
    mass_ = mass;
    if (entry_) scene_->impl_->ApplyMass(*entry_);
}

void Rigidbody2D::SetDrag(float drag) {
    // A negative drag becomes 0, and so does NaN, because std::max returns its first argument when
    // the comparison is false.
    drag_ = std::max(0.0f, drag);
    if (entry_) entry_->body->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    if (entry_) entry_->body->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    // Box2D also zeroes the current spin when this flag changes.
    if (entry_) entry_->body->SetFixedRotation(freeze);
}

void Rigidbody2D::SetSharedMaterial(PhysicsMaterial2D* material) {
    sharedMaterial_ = material;
    if (!entry_) return;
    // Each collider is marked because its effective material may come from the body.
    for (ColliderEntry* c : entry_->colliders) scene_->impl_->MarkDirty(*c);
}

Vector2 Rigidbody2D::position() const {
    if (!entry_) {
        Vector3 p = transform().position();
        return {p.x, p.y};
    }
    scene_->impl_->Sync();
    b2Vec2 p = entry_->body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    if (!entry_) return transform().eulerAngles().z;
    scene_->impl_->Sync();
    // Box2D does not wrap angles: a body that has turned twice from 0 reads about 720.
    return entry_->body->GetAngle() * Mathf::Rad2Deg;
}

// Puts the body on the pending list at most once. Callers must run it before storing their target:
// with a target already set it would take the body for queued. MovePosition followed by
// MoveRotation therefore adds one entry carrying both targets.
void Rigidbody2D::QueueMove() {
    if (entry_ && !entry_->parked && !moveTarget_ && !rotationTarget_)
        scene_->impl_->pendingMoves.emplace_back(this);
}

void Rigidbody2D::MovePosition(Vector2 position) {
    QueueMove();
    moveTarget_ = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    QueueMove();
    rotationTarget_ = degrees;
}

// Unlike velocity, a force is not remembered: without an active, simulated dynamic body the call
// is dropped. It acts at the centre of mass, so it causes no spin, and it wakes a sleeping body.
// An impulse of 6 on a mass of 2 changes the velocity by 3.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!entry_ || entry_->parked || !simulated_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    b2Vec2 f{force.x, force.y};
    if (mode == ForceMode2D::Impulse)
        entry_->body->ApplyLinearImpulseToCenter(f, true);
    else
        entry_->body->ApplyForceToCenter(f, true);
}

// Torque is scaled to match degrees: with a rotational inertia of 1, an impulse of 90 adds 90
// degrees per second. A body with frozen rotation does not respond.
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!entry_ || entry_->parked || !simulated_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse)
        entry_->body->ApplyAngularImpulse(torque * Mathf::Deg2Rad, true);
    else
        entry_->body->ApplyTorque(torque * Mathf::Deg2Rad, true);
}

// Needs a non-null collider, as does transform() below.
SceneObject& Collision2D::gameObject() const {
    return collider->sceneObject();
}

Transform& Collision2D::transform() const {
    return collider->transform();
}

}  // namespace engine

GRAVIK_REFLECT(engine::RigidbodyType2D, "RigidbodyType2D") {
    type.Values();
}

GRAVIK_REFLECT(engine::ForceMode2D, "ForceMode2D") {
    type.Values();
}

GRAVIK_REFLECT(engine::PhysicsMaterial2D, "PhysicsMaterial2D") {
    type.Base<engine::DataAsset>()
        .Field("friction", &engine::PhysicsMaterial2D::friction)
        .Field("bounciness", &engine::PhysicsMaterial2D::bounciness);
}

// Properties go through the setters, so a value written by name meets the same checks as one set
// in code, such as the refusal of a mass of 0.
GRAVIK_REFLECT(engine::Rigidbody2D, "Rigidbody2D") {
    using R = engine::Rigidbody2D;
    type.Base<engine::Behaviour>()
        .Property("bodyType", &R::bodyType, &R::SetBodyType, engine::Access::Public, true)
        .Property("simulated", &R::simulated, &R::SetSimulated, engine::Access::Public, true)
        .Property("mass", &R::mass, &R::SetMass, engine::Access::Public, true)
        .Property("drag", &R::drag, &R::SetDrag, engine::Access::Public, true)
        .Property("angularDrag", &R::angularDrag, &R::SetAngularDrag, engine::Access::Public, true)
        .Property("freezeRotation", &R::freezeRotation, &R::SetFreezeRotation, engine::Access::Public, true)
        .Property("velocity", &R::velocity, &R::SetVelocity)
        .Property("angularVelocity", &R::angularVelocity, &R::SetAngularVelocity);
}
