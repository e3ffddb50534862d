/*
 * Registers both behaviours for reflection under their own names, without any fields of theirs.
 */
#include "app/platform/MobilePlaceholders.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(MobilePortraitFix, "MobilePortraitFix") {
    type.Base<engine::Behaviour>();
}

GRAVIK_REFLECT(MobileOnly, "MobileOnly") {
    type.Base<engine::Behaviour>();
}
