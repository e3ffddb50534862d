#include "core/collections/ContainerType.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(ContainerType, "ContainerType") {
    type.Values({GRAVIK_ENUM_NAMES(ContainerType, GRAVIK_CONTAINER_TYPE_LIST)});
}
