#pragma once
#include <string>

#include "EngineTest.h"
#include "combat/Damage.h"
#include "combat/Health.h"
#include "combat/Team.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "shared/Entity.h"

// A world with the game's layer collisions and a level root for the containers, and builders for
// the pieces of a fight. Builders make their object inactive, add the components and set their
// fields through `setup`, then activate it, so that creation sees the fields as a scene file would
// give them.
class CombatTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Physics2D::LoadLayerCollisions();
        Make("Level");
    }
    // The matrix is the process's: tests batched into one process after this one start from every
    // pair touching, as without the file.
    void TearDown() override {
        EngineTest::TearDown();
        for (int layer = 0; layer < 32; ++layer) engine::Physics2D::SetLayerCollisionMask(layer, ~0);
    }

    // An inactive object at the position, with the tag.
    engine::SceneObject* Inactive(const std::string& name, engine::Vector2 at,
                                  const std::string& tag = "Untagged", engine::Transform* parent = nullptr) {
        engine::SceneObject* o = Make(name, parent);
        o->SetActive(false);
        o->SetTag(tag);
        o->transform().SetPosition({at.x, at.y, 0});
        return o;
    }

    // An entity whose root carries a kinematic body, a trigger circle and a Health of the team.
    template <typename Setup = void (*)(Gravik::Health&)>
    Gravik::Health* MakeHealth(
        const std::string& name, Gravik::Team team, engine::Vector2 at, int maxHealth = 10,
        const std::string& tag = "Monster", Setup setup = [](Gravik::Health&) {}) {
        engine::SceneObject* o = Inactive(name, at, tag);
        o->AddComponent<Gravik::Entity>();
        o->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto* circle = o->AddComponent<engine::CircleCollider2D>();
        circle->SetIsTrigger(true);
        circle->SetRadius(0.4f);
        auto* health = o->AddComponent<Gravik::Health>();
        health->Team = team;
        health->MaxHealth = maxHealth;
        setup(*health);
        o->SetActive(true);
        return health;
    }

    // A damage trigger of the team: its own entity, a kinematic body and a trigger circle.
    template <typename T = Gravik::Damage, typename Setup = void (*)(T&)>
    T* MakeDamage(
        const std::string& name, Gravik::Team team, engine::Vector2 at, int amount, float radius = 0.5f,
        Setup setup = [](T&) {}) {
        engine::SceneObject* o = Inactive(name, at);
        o->AddComponent<Gravik::Entity>();
        o->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto* circle = o->AddComponent<engine::CircleCollider2D>();
        circle->SetIsTrigger(true);
        circle->SetRadius(radius);
        T* damage = o->AddComponent<T>();
        damage->team = team;
        damage->Amount = amount;
        setup(*damage);
        o->SetActive(true);
        return damage;
    }

    // A static wall box on the static-wall layer.
    engine::SceneObject* Wall(engine::Vector2 at, engine::Vector2 size, int layer = 14) {
        engine::SceneObject* wall = Make("Wall");
        wall->SetLayer(layer);
        wall->transform().SetPosition({at.x, at.y, 0});
        wall->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return wall;
    }
};
