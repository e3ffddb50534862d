#include "towers/Build.h"

#include "engine/reflect/Reflect.h"

#include "shared/EntityManager.h"

using namespace Gravik;

// The hero's player-only components go under entity 0.
void Build::Awake() {
    EntityManager::Register<Build>(0, this);
}

void Build::OnDestroy() {
    EntityManager::Unregister<Build>(0);
}

GRAVIK_REFLECT(Gravik::Build, "Build") {
    type.Base<engine::Behaviour>();
}
