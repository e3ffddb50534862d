/*
 * Answers entity id and root questions through two function pointers, falling back on the object
 * itself until they are installed.
 */
#include "core/scene/EntityLookup.h"

#include "engine/scene/SceneObject.h"

namespace Gravik {

namespace {
// Both pointers are constant-initialised, so a static initialiser elsewhere can call Install
// without being overwritten later.
EntityLookup::IdOf idOf = nullptr;
EntityLookup::RootOf rootOf = nullptr;
}  // namespace

void EntityLookup::Install(IdOf id, RootOf root) {
    idOf = id;
    rootOf = root;
}

int32_t EntityLookup::Id(const engine::SceneObject& object) {
    return idOf ? idOf(object) : object.InstanceId();
}

engine::SceneObject& EntityLookup::Root(engine::SceneObject& object) {
    engine::SceneObject* root = rootOf ? rootOf(object) : nullptr;
    return root ? *root : object;
}

}  // namespace Gravik
