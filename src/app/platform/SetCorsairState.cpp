#include "app/platform/SetCorsairState.h"

#include "app/platform/CorsairManager.h"
#include "engine/reflect/Reflect.h"

void SetCorsairState::DoAction() {
    CorsairGame::CorsairManager::Instance().SetBiomeState(State);
}

GRAVIK_REFLECT(SetCorsairState, "SetCorsairState") {
    type.Base<engine::Behaviour>().Interface<IMachineAction>().Field("State", &SetCorsairState::State);
}
