#include "core/objects/IDestroyOnDie.h"

#include "engine/reflect/Reflect.h"

GRAVIK_REFLECT_INTERFACE(IDestroyOnDie, "IDestroyOnDie");
