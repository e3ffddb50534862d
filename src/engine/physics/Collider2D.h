#pragma once
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class PhysicsScene2D;

// A 2D shape that physics queries find. For now every collider is static: its shape follows its
// object's transform (position, rotation about z, world scale) and is brought up to date before
// each query. Its layer is its object's layer. Only enabled colliders on active objects count.
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    bool isTrigger = false;
    // The shape's centre relative to the object, in local units.
    Vector2 offset = Vector2::zero();

    void OnEnable() override;
    void OnDisable() override;

    // The shape in the object's local frame (engine use).
    enum class Shape { Box, Circle };
    virtual Shape shape() const = 0;

protected:
    Collider2D() = default;

private:
    friend class PhysicsScene2D;
    PhysicsScene2D* scene_ = nullptr;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size = Vector2::one();
    Shape shape() const override { return Shape::Box; }
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    Shape shape() const override { return Shape::Circle; }
};

}  // namespace engine
