/*
 * Forwards the button to the live pause controller, asking for the menu too; without a controller
 * nothing happens.
 */
#include "app/platform/MobilePause.h"

#include "app/screens/PauseGame.h"
#include "engine/reflect/Reflect.h"

using namespace Gravik;

namespace Gravik {

void MobilePause::ShowPauseMenu() {
    if (PauseGame* pause = PauseGame::Instance()) pause->Pause(true);
}

}  // namespace Gravik

GRAVIK_REFLECT(MobilePause, "MobilePause") {
    type.Base<engine::Behaviour>();
}
