#pragma once
#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Gravik {

class Entity;

// Stamped on every object of an entity: the entity id, so that a component anywhere below the
// root knows which entity it belongs to.
class EntityID : public engine::Behaviour {
public:
    int32_t ID = 0;
    // The entity this object is bound to; none for an id set by hand.
    engine::Handle<Entity> entity;

    // Binds to the entity: takes its id and goes with it when it is destroyed.
    void Init(Entity& boundEntity);
    // Sets the id only.
    void Init(int32_t id) { ID = id; }

    void OnDestroy() override;

private:
    void OnEntityDestroyed();
};

}  // namespace Gravik
