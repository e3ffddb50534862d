#include "shared/EntityID.h"

#include "engine/reflect/Reflect.h"
#include "shared/Entity.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void EntityID::Init(Entity& boundEntity) {
    if (Entity* previous = entity.get()) previous->OnDestroyed.Remove(this, &EntityID::OnEntityDestroyed);
    entity = Handle<Entity>(&boundEntity);
    ID = boundEntity.ID();
    boundEntity.OnDestroyed.Add(this, &EntityID::OnEntityDestroyed);
}

void EntityID::OnDestroy() {
    if (Entity* bound = entity.get()) bound->OnDestroyed.Remove(this, &EntityID::OnEntityDestroyed);
}

void EntityID::OnEntityDestroyed() {
    Object::Destroy(&sceneObject());
}

}  // namespace Gravik

GRAVIK_REFLECT(EntityID, "EntityID") {
    // An instance id counts every object the process made before, drawing's own included, so
    // two runs of one game can give it different values: the state hash leaves it out.
    type.Base<engine::Behaviour>().Field("ID", &EntityID::ID).NotHashed("ID");
}
