#include "ai/Movement.h"

#include "engine/reflect/Reflect.h"

#include "shared/EntityManager.h"

using namespace Gravik;

void Movement::Awake() {
    EntityManager::Register<Movement>(0, this);
}

void Movement::OnDestroy() {
    EntityManager::Unregister<Movement>(0);
}

GRAVIK_REFLECT(Movement, "Movement") {
    type.Base<engine::Behaviour>();
}
