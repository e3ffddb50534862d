#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

namespace engine {
class Collider2D;
class SceneObject;
}  // namespace engine

namespace Gravik {

// Tells listeners when a trigger contact of its object begins (its own object, the other
// collider); switched off, it tells no one.
class TriggerEventListener : public engine::Behaviour {
public:
    engine::Event<engine::SceneObject*, engine::Collider2D*> TriggerEnter2D;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace Gravik
