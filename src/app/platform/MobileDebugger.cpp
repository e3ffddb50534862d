/*
 * Times a press in game time and acts when it ends before HoldDuration: with 3, a press of 2.9
 * seconds counts, one of exactly 3 does not.
 */
#include "app/platform/MobileDebugger.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"

using namespace Gravik;

namespace Gravik {

void MobileDebugger::BeginPress() {
    pressTime = engine::Time::time();
}

void MobileDebugger::EndPress() {
    if (engine::Time::time() - pressTime < HoldDuration) OpenMobileKeyboard();
}

}  // namespace Gravik

GRAVIK_REFLECT(MobileDebugger, "MobileDebugger") {
    type.Base<engine::Behaviour>().Field("HoldDuration", &MobileDebugger::HoldDuration);
}
