/*
 * Resolves a container type to the transform that spawned objects go under, creating that
 * transform if needed. A request tries the handle remembered in the current World's state, then
 * the object registered under the type's name, then the level root's children, and last makes a
 * new child there. Remembered handles are tested for liveness before use, so a destroyed container
 * or level root leads to a new search.
 */
#include "core/objects/ContainerManager.h"

#include <string>
#include <unordered_map>

#include "core/collections/EnumUtility.h"
#include "core/collections/Exceptions.h"
#include "core/objects/Liveness.h"
#include "core/objects/SceneObjects.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

using namespace engine;

namespace Gravik {

namespace {

struct State {
    std::unordered_map<ContainerType, Handle<Transform>> containers;
    Handle<Transform> levelTransform;
};

// The current World's: its containers go with it.
State& GetState() {
    return WorldState<State>();
}

std::string NameOf(ContainerType container) {
    if (auto name = EnumUtility::GetName(container)) return *name;
    // A value without a name becomes its number: 42 would look for, or create, an object called
    // "42".
    return std::to_string(static_cast<int32_t>(container));
}

}  // namespace

Transform* ContainerManager::Get(ContainerType container) {
    State& state = GetState();
    auto found = state.containers.find(container);
    if (found != state.containers.end() && Liveness::IsLive(found->second)) return found->second.get();
    Transform& made = GetOrCreateContainer(container);
    // A throw from the search skips this line, so a failure is not remembered and the next call
    // searches again.
    state.containers[container] = &made;
    return &made;
}

Transform* ContainerManager::TryGet(ContainerType container, const Object* context) {
    try {
        return Get(container);
    } catch (const InvalidOperationException& error) {
        Log::Error(std::string(error.what()) + " The object is placed at the scene root.", context);
        return nullptr;
    }
}

Transform& ContainerManager::GetOrCreateContainer(ContainerType container) {
    const std::string name = NameOf(container);
    // Comes before the level lookup, so a registered container works even in a scene without a
    // level root.
    if (Handle<SceneObject> registered = SceneObjects::Get(name); Liveness::IsLive(registered))
        return registered->transform();

    Transform* level = getLevelTransform();
    if (!level)
        throw InvalidOperationException(Format(
            "No container object '{0}' is registered and the active scene has no root object \"Level\".",
            name));
    for (int i = 0; i < level->childCount(); ++i) {
        Transform* child = level->GetChild(i);
        if (Liveness::IsLive(child) && child->sceneObject().name() == name) return *child;
    }
    // The new object is not registered in SceneObjects here; later calls reach it through the
    // remembered handle or the child scan above.
    SceneObject* created = SceneObject::Create(name);
    created->transform().SetParent(level, true);
    return created->transform();
}

Transform* ContainerManager::getLevelTransform() {
    Handle<Transform>& level = GetState().levelTransform;
    if (!Liveness::IsLive(level)) {
        // Without this reset, a failed search would leave the dead handle in the state.
        level = nullptr;
        for (SceneObject* root : SceneManager::GetActiveScene().GetRootObjects()) {
            if (Liveness::IsLive(root) && root->name() == "Level") {
                level = &root->transform();
                break;
            }
        }
    }
    return level.get();
}

}  // namespace Gravik
