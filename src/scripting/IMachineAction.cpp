/*
 * Registers the five scripting interfaces with the reflection system, so that component slots of
 * these types can be filled with implementations named in a scene file.
 */
#include "scripting/IMachineAction.h"

#include "engine/reflect/Reflect.h"
#include "scripting/IEventListener.h"
#include "scripting/IInteractionRequirement.h"
#include "scripting/IMachineInteraction.h"

using namespace Gravik;

GRAVIK_REFLECT_INTERFACE(IMachineAction, "IMachineAction");
GRAVIK_REFLECT_INTERFACE(IMachineInteraction, "IMachineInteraction");
GRAVIK_REFLECT_INTERFACE(IInteractionRequirement, "IInteractionRequirement");
GRAVIK_REFLECT_INTERFACE(IInteractorRequirement, "IInteractorRequirement");
GRAVIK_REFLECT_INTERFACE(IEventListener, "IEventListener");
