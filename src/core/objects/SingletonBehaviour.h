#pragma once
#include <string>
#include <type_traits>

#include "core/objects/Liveness.h"
#include "core/values/TypeName.h"
#include "engine/assets/Resources.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace Gravik {

// A component singleton made from a template resource rather than on an empty object.
class ILoadable {
public:
    virtual ~ILoadable() = default;
    virtual std::string ResourcePath() const = 0;
};

// How a singleton is ILoadable: it names its template once, as `static constexpr const char*
// kResourcePath`, which Instance reads before any instance exists and ResourcePath answers:
//   class Hud : public SingletonBehaviour<Hud>, public LoadableFrom<Hud> {
//       static constexpr const char* kResourcePath = "Managers/Hud"; ... };
template <typename T>
class LoadableFrom : public ILoadable {
public:
    std::string ResourcePath() const final { return T::kResourcePath; }
};

// A component singleton; T is the concrete class itself (class SaveManager :
// public SingletonBehaviour<SaveManager>). The instance is normally placed in a scene; asked for
// when none lives, one is found in the loaded scenes or made: from T's template when T is
// ILoadable, else on a new object. Either way the object is named after T.
//
// The first T component created becomes the instance and later ones destroy their own object,
// until Instance has had to make one: from then on, in that World, further T components neither
// become the instance nor destroy themselves.
template <typename T>
class SingletonBehaviour : public engine::Behaviour {
public:
    static T& Instance() {
        if (Liveness::IsLive(instance)) return *instance.get();
        if (T* found = engine::FindObjectOfType<T>(); Liveness::IsLive(found)) {
            instance = found;
            return *found;
        }
        if constexpr (std::is_base_of_v<ILoadable, T>) {
            static_assert(std::is_base_of_v<LoadableFrom<T>, T>,
                          "a loadable singleton names its template through LoadableFrom<T>");
            Init(T::kResourcePath);
        } else {
            Init();
        }
        return *instance.get();
    }

    // Whether a live instance exists; never finds or makes one.
    static bool HasInstance() { return Liveness::IsLive(instance); }

protected:
    SingletonBehaviour() = default;

    // The creation step is Initialize: subclasses override it (calling this first), not Awake.
    void Awake() final { Initialize(); }

    virtual void Initialize() {
        if (MadeByInstance()) return;
        if (!Liveness::IsLive(instance)) {
            instance = static_cast<T*>(this);
        } else if (instance.get() != this) {
            engine::Object::Destroy(&sceneObject());
        }
    }

private:
    static void Init() {
        if (Liveness::IsLive(instance)) return;
        MarkMadeByInstance();
        engine::SceneObject* object = engine::SceneObject::Create(TypeName::Of<T>());
        instance = object->AddComponent<T>();
    }

    // A template that is missing or holds no T is logged, and the instance is made on an empty
    // object instead, so Instance still answers.
    static void Init(const std::string& path) {
        if (Liveness::IsLive(instance)) return;
        MarkMadeByInstance();
        const engine::SceneObject* original = engine::Resources::TryLoad<engine::SceneObject>(path);
        engine::SceneObject* copy = original ? engine::Instantiate(*original) : nullptr;
        if (T* made = copy ? copy->GetComponent<T>() : nullptr) {
            copy->SetName(TypeName::Of<T>());
            instance = made;
            return;
        }
        engine::Log::Error(engine::Format("{0}: no template holding a {0} at '{1}'; made on an empty object",
                                          TypeName::Of<T>(), path));
        if (copy) engine::Object::Destroy(copy);
        Init();
    }

    // Kept by the World in which Instance had to make a T: a new World (a new game, or the next
    // test) starts with its T components becoming the instance again.
    struct MadeByInstanceMark {
        bool made = false;
    };
    static bool MadeByInstance() { return engine::WorldState<MadeByInstanceMark>().made; }
    static void MarkMadeByInstance() { engine::WorldState<MadeByInstanceMark>().made = true; }

    static inline engine::Handle<T> instance;
};

}  // namespace Gravik
