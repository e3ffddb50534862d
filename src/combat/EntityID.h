#pragma once
#include <cstdint>

#include "engine/scene/Behaviour.h"

// Stamped on every object of an entity: the entity id, which is the instance id of the entity's
// root object, so a component anywhere below the root knows which entity it belongs to.
class EntityID : public engine::Behaviour {
public:
    int32_t ID = 0;
};
