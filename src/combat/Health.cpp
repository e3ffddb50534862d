#include "combat/Health.h"

#include "engine/reflect/Reflect.h"

GRAVIK_REFLECT(Health, "Health") {
    type.Base<engine::Behaviour>().Field("MaxHealth", &Health::MaxHealth);
}
