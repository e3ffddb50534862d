#pragma once
#include "core/collections/ContainerType.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace Gravik {

// The parents that objects made during play are put under, one per ContainerType. A container is
// the object registered under its type's name, else the child of that name of the active scene's
// "Level" root, else a new child made there. Each is remembered and found again once a scene
// change has destroyed it.
struct ContainerManager {
    // Never nullptr: throws InvalidOperationException when no container is registered under the
    // name and the active scene has no root named "Level" (nothing is created then).
    static engine::Transform* Get(ContainerType container);
    // The same, but a scene without the container's level root gets nullptr (the scene root) and one
    // error line naming `context`, which is what callers that place objects in any scene want.
    static engine::Transform* TryGet(ContainerType container, const engine::Object* context = nullptr);

private:
    static engine::Transform& GetOrCreateContainer(ContainerType container);
    // The first root of the active scene named "Level", or nullptr.
    static engine::Transform* getLevelTransform();
};

}  // namespace Gravik
