/*
 * Looks up the movement of entity 0 once at start and dashes it along its own Facing; without one
 * a press does nothing.
 */
#include "app/platform/MobileDash.h"

#include "engine/reflect/Reflect.h"
#include "services/input/InputManager.h"
#include "shared/EntityManager.h"

using namespace Gravik;

namespace Gravik {

void MobileDash::Start() {
    movement = EntityManager::Get<Movement>(0);
}

void MobileDash::Dash() {
    if (!InputManager::IsGameplayInputEnabled() || !movement || !movement->IsDashEnabled) return;
    movement->Dash(movement->Facing);
}

}  // namespace Gravik

GRAVIK_REFLECT(MobileDash, "MobileDash") {
    type.Base<engine::Behaviour>();
}
