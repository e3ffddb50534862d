#pragma once
#include <cstdint>

#include "combat/Team.h"
#include "core/collections/ComparisonX.h"
#include "engine/bt/SharedVariable.h"
#include "engine/bt/Task.h"
#include "engine/scene/Handle.h"

namespace engine {
class SceneObject;
}

namespace Gravik {

class Health;

// Success when Target holds an object.
class HasTarget : public engine::Conditional {
public:
    engine::Shared<engine::Handle<engine::SceneObject>> Target;

    engine::TaskStatus OnUpdate() override;
    void OnReset() override;
};

// Success when the Entity object's current health compares true with Value; Failure without a
// health on that object.
class CheckHealth : public engine::Conditional {
public:
    engine::Shared<engine::Handle<engine::SceneObject>> Entity;
    Gravik::Comparison Comparison = Gravik::Comparison::EqualTo;
    engine::Shared<int> Value = 0;

    void OnStart() override;
    engine::TaskStatus OnUpdate() override;

private:
    engine::Handle<Health> health;
};

// Success when the two teams are equal.
class CompareSharedTeam : public engine::Conditional {
public:
    engine::Shared<Gravik::Team> variable = Gravik::Team::Hero;
    engine::Shared<Gravik::Team> compareTo = Gravik::Team::Hero;

    engine::TaskStatus OnUpdate() override;
};

// Success when the two truth values are equal.
class CompareSharedBool : public engine::Conditional {
public:
    engine::Shared<bool> variable = false;
    engine::Shared<bool> compareTo = true;

    engine::TaskStatus OnUpdate() override;
};

}  // namespace Gravik
