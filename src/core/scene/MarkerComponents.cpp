#include "core/scene/MarkerComponents.h"

#include "engine/reflect/Reflect.h"

GRAVIK_REFLECT(Locator, "Locator") {
    type.Base<engine::Behaviour>();
}
GRAVIK_REFLECT(GlobalSelectionBase, "GlobalSelectionBase") {
    type.Base<engine::Behaviour>();
}
