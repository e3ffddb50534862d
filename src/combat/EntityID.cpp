/*
 * Describes EntityID to the reflection system, with ID as its listed field.
 */
#include "combat/EntityID.h"

#include "engine/reflect/Reflect.h"

GRAVIK_REFLECT(EntityID, "EntityID") {
    type.Base<engine::Behaviour>().Field("ID", &EntityID::ID);
}
