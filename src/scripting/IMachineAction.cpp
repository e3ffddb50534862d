#include "scripting/IMachineAction.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT_INTERFACE(IMachineAction, "IMachineAction");
