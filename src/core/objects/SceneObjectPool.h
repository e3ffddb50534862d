#pragma once
#include <deque>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Gravik {

class SceneObjectPool;

// A component of a pooled template that wants to know the pool its copy came from.
class ISceneObjectPoolItem {
public:
    virtual ~ISceneObjectPoolItem() = default;
    virtual SceneObjectPool* Pool() const = 0;
    virtual void SetPool(SceneObjectPool* pool) = 0;
};

// Keeps inactive copies of one template object under a container and hands them out active.
class SceneObjectPool : public engine::Behaviour {
public:
    engine::Handle<engine::SceneObject> ObjectTemplate;
    // The parent of every copy.
    engine::Handle<engine::Transform> Container;
    // Copies made when the pool starts.
    int Prewarm = 0;

    void Start() override;

    // An active copy: the oldest free one, or a new one when none is free. nullptr (with a log
    // line) only when the pool has no template.
    engine::SceneObject* Get();
    // Deactivates the object and queues it; it keeps its parent. Nothing checks where it came from.
    void ReturnToPool(engine::SceneObject* object);
    // Makes `count` inactive copies ahead.
    void AddObject(int count);

private:
    std::deque<engine::Handle<engine::SceneObject>> pool;
};

}  // namespace Gravik
