#include "combat/EntityAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/Reflect.h"
#include "shared/EntityManager.h"

namespace Gravik {

void EntityAnimator::Awake() {
    EntityManager::Register<EntityAnimator>(this);
}

void EntityAnimator::OnDestroy() {
    EntityManager::Unregister<EntityAnimator>(this);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(EntityAnimator, "EntityAnimator") {
    type.Base<engine::Behaviour>()
        .Field("Animator", &EntityAnimator::Animator)
        .Field("EntityName", &EntityAnimator::EntityName);
}
