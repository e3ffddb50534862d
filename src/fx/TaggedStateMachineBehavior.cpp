/*
 * Registers the behaviour type and its Tag with reflection, for access by name.
 */
#include "fx/TaggedStateMachineBehavior.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(TaggedStateMachineBehavior, "TaggedStateMachineBehavior") {
    type.Base<engine::StateBehaviour>().Field("Tag", &TaggedStateMachineBehavior::Tag);
}
