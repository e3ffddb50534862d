/*
 * Reuses copies of ObjectTemplate through a first-in, first-out queue: Start prewarms it, Get
 * takes a copy from the front and activates it, and ReturnToPool deactivates it and adds it at the
 * back. Copies that are out are not tracked, so a caller must return each one just once per Get.
 */
#include "core/objects/SceneObjectPool.h"

#include "core/objects/Liveness.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"

using namespace engine;
using namespace Gravik;

GRAVIK_REFLECT_INTERFACE(ISceneObjectPoolItem, "ISceneObjectPoolItem");

GRAVIK_REFLECT(SceneObjectPool, "SceneObjectPool") {
    type.Base<Behaviour>()
        .Field("ObjectTemplate", &SceneObjectPool::ObjectTemplate)
        .Field("Container", &SceneObjectPool::Container)
        .Field("Prewarm", &SceneObjectPool::Prewarm);
}

namespace Gravik {

void SceneObjectPool::Start() {
    if (Prewarm > 0) AddObject(Prewarm);
}

void SceneObjectPool::AddObject(int count) {
    const SceneObject* original = ObjectTemplate.get();
    if (!original) {
        if (count > 0) Log::Error("SceneObjectPool has no object template to copy.", this);
        return;
    }
    for (int i = 0; i < count; ++i) {
        SceneObject* copy = Instantiate(*original, Container.get(), false);
        if (!copy) continue;
        copy->SetActive(false);
        if (auto* item = copy->GetComponentInChildren<ISceneObjectPoolItem>(true)) item->SetPool(this);
        pool.push_back(copy);
    }
}

SceneObject* SceneObjectPool::Get() {
    // Copies destroyed while they waited are gone for good.
    while (!pool.empty() && !Liveness::IsLive(pool.front())) pool.pop_front();
    if (pool.empty()) AddObject(1);
    // AddObject can add nothing, when the template is gone or the copy fails, so the queue is
    // checked again.
    if (pool.empty()) return nullptr;
    SceneObject* object = pool.front().get();
    // Taken off the queue before activation, so a Get made while it activates cannot hand out the
    // same object.
    pool.pop_front();
    object->SetActive(true);
    return object;
}

void SceneObjectPool::ReturnToPool(SceneObject* object) {
    if (!Liveness::IsLive(object)) return;
    object->SetActive(false);
    pool.push_back(object);
}

}  // namespace Gravik
