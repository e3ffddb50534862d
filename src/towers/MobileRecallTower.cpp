/*
 * Hands a press of the recall button to Build, along with the way the hero faces at that moment.
 */
#include "towers/MobileRecallTower.h"

#include "ai/Movement.h"
#include "engine/reflect/Reflect.h"
#include "services/input/InputManager.h"
#include "shared/EntityManager.h"
#include "towers/Build.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

// Looked up once: if either is not yet registered under entity 0, its handle stays empty and
// RecallTower does nothing.
void MobileRecallTower::Start() {
    build = EntityManager::Get<Build>(0);
    movement = EntityManager::Get<Movement>(0);
}

void MobileRecallTower::RecallTower() {
    if (!InputManager::IsGameplayInputEnabled()) return;
    Build* b = build.get();
    const Movement* m = movement.get();
    if (b && m) b->TryRecallTowerInDirection(m->Facing);
}

}  // namespace Gravik

GRAVIK_REFLECT(MobileRecallTower, "MobileRecallTower") {
    type.Base<Behaviour>();
}
