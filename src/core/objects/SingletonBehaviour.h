#pragma once
#include "core/objects/Liveness.h"
#include "core/values/TypeName.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

// A component singleton; T is the concrete class itself (class SaveManager :
// public SingletonBehaviour<SaveManager>). The instance is normally placed in a scene; asked for
// when none lives, one is found in the loaded scenes or made on a new object named after T.
//
// The first T component created becomes the instance and later ones destroy their own object,
// until Instance has had to make one: from then on further T components neither become the
// instance nor destroy themselves.
template <typename T>
class SingletonBehaviour : public engine::Behaviour {
public:
    static T& Instance() {
        if (Liveness::IsLive(instance)) return *instance.get();
        if (T* found = engine::FindObjectOfType<T>(); Liveness::IsLive(found)) {
            instance = found;
            return *found;
        }
        Init();
        return *instance.get();
    }

    // Whether a live instance exists; never finds or makes one.
    static bool HasInstance() { return Liveness::IsLive(instance); }

protected:
    SingletonBehaviour() = default;

    // The creation step is Initialize: subclasses override it (calling this first), not Awake.
    void Awake() final { Initialize(); }

    virtual void Initialize() {
        if (!autoInit) return;
        if (!Liveness::IsLive(instance)) {
            instance = static_cast<T*>(this);
        } else if (instance.get() != this) {
            engine::Object::Destroy(&sceneObject());
        }
    }

private:
    static void Init() {
        if (Liveness::IsLive(instance)) return;
        autoInit = false;
        engine::SceneObject* object = engine::SceneObject::Create(TypeName::Of<T>());
        instance = object->AddComponent<T>();
    }

    static inline engine::Handle<T> instance;
    static inline bool autoInit = true;
};
