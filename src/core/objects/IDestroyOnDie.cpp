/*
 * Registers the IDestroyOnDie interface for reflection under that same name.
 */
#include "core/objects/IDestroyOnDie.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT_INTERFACE(IDestroyOnDie, "IDestroyOnDie");
