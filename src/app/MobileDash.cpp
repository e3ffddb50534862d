/*
 * Turns a call to Dash into a dash along the facing of the Movement cached in Start, while
 * gameplay input and dashing are enabled.
 */
#include "app/MobileDash.h"

#include "app/InputManager.h"
#include "combat/EntityManager.h"
#include "engine/reflect/Reflect.h"

void MobileDash::Start() {
    movement = EntityManager::Get<Movement>(0);
}

void MobileDash::Dash() {
    if (!InputManager::IsGameplayInputEnabled() || !movement || !movement->IsDashEnabled) return;
    movement->Dash(movement->Facing);
}

GRAVIK_REFLECT(MobileDash, "MobileDash") {
    type.Base<engine::Behaviour>();
}
