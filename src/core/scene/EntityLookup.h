#pragma once
#include <cstdint>

namespace engine {
class SceneObject;
}

namespace Gravik {

// What the core library asks of the entity registry, which sits in a layer above it
// (shared/EntityManager.h): the registry passes its two answers in once, from a static initialiser.
// Before that, and in a program without the registry, every object is an entity of its own.
struct EntityLookup {
    using IdOf = int32_t (*)(const engine::SceneObject& object);
    using RootOf = engine::SceneObject* (*)(engine::SceneObject& object);

    static void Install(IdOf idOf, RootOf rootOf);

    // The object's entity id: EntityManager::GetID.
    static int32_t Id(const engine::SceneObject& object);
    // The object of the entity the object belongs to, or the object itself: EntityManager::Get.
    static engine::SceneObject& Root(engine::SceneObject& object);
};

}  // namespace Gravik
