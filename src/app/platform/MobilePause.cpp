#include "app/platform/MobilePause.h"

#include "app/screens/PauseGame.h"
#include "engine/reflect/Reflect.h"

void MobilePause::ShowPauseMenu() {
    if (PauseGame* pause = PauseGame::Instance()) pause->Pause(true);
}

GRAVIK_REFLECT(MobilePause, "MobilePause") {
    type.Base<engine::Behaviour>();
}
