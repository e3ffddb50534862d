#include "engine/physics/Collider2D.h"

#include "engine/physics/PhysicsScene2D.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"

namespace engine {

Collider2D::~Collider2D() {
    PhysicsScene2D::Unregister(*this);
}

void Collider2D::OnEnable() {
    PhysicsScene2D::Register(*this);
}

void Collider2D::OnDisable() {
    PhysicsScene2D::Unregister(*this);
}

}  // namespace engine

GRAVIK_REFLECT(engine::Collider2D, "Collider2D") {
    type.Base<engine::Behaviour>()
        .Field("isTrigger", &engine::Collider2D::isTrigger)
        .Field("offset", &engine::Collider2D::offset);
}

GRAVIK_REFLECT(engine::BoxCollider2D, "BoxCollider2D") {
    type.Base<engine::Collider2D>().Field("size", &engine::BoxCollider2D::size);
}

GRAVIK_REFLECT(engine::CircleCollider2D, "CircleCollider2D") {
    type.Base<engine::Collider2D>().Field("radius", &engine::CircleCollider2D::radius);
}
