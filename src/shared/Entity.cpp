#include "shared/Entity.h"

#include "core/scene/SceneObjectX.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "shared/EntityID.h"
#include "shared/EntityManager.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

namespace {

void Stamp(SceneObject& object, Entity& entity) {
    SceneObjectX::GetOrAddComponent<EntityID>(object)->Init(entity);
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) Stamp(t.GetChild(i)->sceneObject(), entity);
}

}  // namespace

int32_t Entity::ID() const {
    return sceneObject().InstanceId();
}

void Entity::Init() {
    if (init) return;
    init = true;
    Stamp(sceneObject(), *this);
}

void Entity::Awake() {
    // Stamped before it registers: a copy of a live entity carries the original's id in its
    // copied stamps until then, and would take the original's place in the registry.
    Init();
    EntityManager::Register(this);
}

void Entity::OnDestroy() {
    EntityManager::Unregister(this);
    OnDestroyed.Invoke();
}

void Entity::BindToChildEntity(SceneObject& object) {
    if (object.GetComponent<Entity>()) return;
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        if (Entity* child = t.GetChild(i)->sceneObject().GetComponentInChildren<Entity>()) {
            SceneObjectX::GetOrAddComponent<EntityID>(object)->Init(*child);
            return;
        }
    }
}

}  // namespace Gravik

GRAVIK_REFLECT(Entity, "Entity") {
    type.Base<engine::Behaviour>();
}
