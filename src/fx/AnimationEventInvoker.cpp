/*
 * Registers the invoker with reflection, making its event method callable by name, with its base
 * and interface.
 */
#include "fx/AnimationEventInvoker.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(AnimationEventInvoker, "AnimationEventInvoker") {
    type.Base<engine::Behaviour>().Interface<IDestroyOnDie>().Method("EventInvoke",
                                                                     &AnimationEventInvoker::EventInvoke);
}
