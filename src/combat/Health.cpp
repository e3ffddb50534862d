#include "combat/Health.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(Health, "Health") {
    type.Base<engine::Behaviour>().Field("MaxHealth", &Health::MaxHealth);
}
