/*
 * Passes its State as an explicit value, so in a level scene the manager records it instead of the
 * chapter's own.
 */
#include "app/platform/SetCorsairState.h"

#include "app/platform/CorsairManager.h"
#include "engine/reflect/Reflect.h"

using namespace Gravik;

namespace Gravik {

void SetCorsairState::DoAction() {
    CorsairGame::CorsairManager::Instance().SetBiomeState(State);
}

}  // namespace Gravik

GRAVIK_REFLECT(SetCorsairState, "SetCorsairState") {
    type.Base<engine::Behaviour>().Interface<IMachineAction>().Field("State", &SetCorsairState::State);
}
