#include "scripting/IMachineAction.h"

#include "engine/reflect/Reflect.h"

GRAVIK_REFLECT_INTERFACE(IMachineAction, "IMachineAction");
