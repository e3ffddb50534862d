// The fight benchmarks' level: a 128 x 128 floor with walls, monster healths that never die, and the
// content the towers come from.
#pragma once
#include <cstdlib>

#include "combat/Health.h"
#include "engine/assets/Content.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "shared/Entity.h"

namespace {

using namespace engine;
using namespace Gravik;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSide = 128;

inline void UseContent() {
    if (const char* dir = std::getenv("GRAVIK_CONTENT_DIR"))
        Content::SetRoot(dir);
    else
        Content::SetRoot("content");
    Content::Install();
    Log::SetHandler([](const LogEntry&) {});
}

inline SceneObject* Wall(Vector2 at, Vector2 size) {
    SceneObject* wall = SceneObject::Create("Wall");
    wall->SetLayer(14);
    wall->transform().SetPosition({at.x, at.y, 0});
    wall->AddComponent<BoxCollider2D>()->SetSize(size);
    return wall;
}

// The level's border and 60 wall pieces across it, as rooms and pillars make them.
inline void Walls() {
    Wall({kSide / 2.0f, -0.5f}, {kSide, 1});
    Wall({kSide / 2.0f, kSide + 0.5f}, {kSide, 1});
    Wall({-0.5f, kSide / 2.0f}, {1, kSide});
    Wall({kSide + 0.5f, kSide / 2.0f}, {1, kSide});
    Rng rng(7);
    for (int i = 0; i < 60; ++i) {
        const bool across = rng.Range(0, 2) == 0;
        Wall({rng.Range(4.0f, kSide - 4.0f), rng.Range(4.0f, kSide - 4.0f)},
             across ? Vector2(6, 1) : Vector2(1, 6));
    }
}

// A monster's health on a body of its own, as a monster carries it; it never dies here, so the
// fight stays as big as it starts.
inline void Monster(Vector2 at) {
    SceneObject* o = SceneObject::Create("Monster");
    o->SetActive(false);
    o->SetTag("Monster");
    o->transform().SetPosition({at.x, at.y, 0});
    o->AddComponent<Entity>();
    o->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->SetIsTrigger(true);
    circle->SetRadius(0.4f);
    auto* health = o->AddComponent<Health>();
    health->Team = Team::Monster;
    health->MaxHealth = Health::MaxHealthCapacity;
    o->SetActive(true);
}

}  // namespace
