/*
 * Registers the two marker components for reflection, with Behaviour as base and no fields.
 */
#include "core/scene/MarkerComponents.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(Locator, "Locator") {
    type.Base<engine::Behaviour>();
}

GRAVIK_REFLECT(GlobalSelectionBase, "GlobalSelectionBase") {
    type.Base<engine::Behaviour>();
}
