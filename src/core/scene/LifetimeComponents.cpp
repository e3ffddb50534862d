/*
 * Implements small components that each act from one engine callback: Start, OnEnable or
 * OnBecameInvisible. They share no state, and their settings are the fields registered at the end.
 */
#include "core/scene/LifetimeComponents.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void SetActiveFalseOnStart::Start() {
    sceneObject().SetActive(false);
}

void ActivateRandomly::Start() {
    for (const Handle<SceneObject>& handle : Objects) {
        // The draw comes before the handle is checked, so an empty entry uses one too. A draw of
        // 0.6 or less leaves the object as it was; nothing here activates it.
        float draw = Random::value();
        if (SceneObject* object = handle.get(); object && draw > 0.6f) object->SetActive(false);
    }
}

void DestroyOnEnabled::OnEnable() {
    Object::Destroy(&sceneObject());
}

void DestroyOnStart::Start() {
    Object::Destroy(&sceneObject(), Delay);
}

void DestroyWhenBecomeInvisible::OnBecameInvisible() {
    Log::Info("DestroyWhenBecomeInvisible: no longer visible, destroying", this);
    // The object destroyed is the one the handle names, which need not be this component's own.
    Object::Destroy(ObjectToDestroy.get());
}

}  // namespace Gravik

GRAVIK_REFLECT(SetActiveFalseOnStart, "SetActiveFalseOnStart") {
    type.Base<Behaviour>();
}

GRAVIK_REFLECT(ActivateRandomly, "ActivateRandomly") {
    type.Base<Behaviour>().Field("Objects", &ActivateRandomly::Objects);
}

GRAVIK_REFLECT(DestroyOnEnabled, "DestroyOnEnabled") {
    type.Base<Behaviour>();
}

GRAVIK_REFLECT(DestroyOnStart, "DestroyOnStart") {
    type.Base<Behaviour>().Field("Delay", &DestroyOnStart::Delay);
}

GRAVIK_REFLECT(DestroyWhenBecomeInvisible, "DestroyWhenBecomeInvisible") {
    type.Base<Behaviour>().Field("ObjectToDestroy", &DestroyWhenBecomeInvisible::ObjectToDestroy);
}
