#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/calls/Invoker.h"
#include "core/objects/SceneObjects.h"
#include "core/scene/SceneObjectX.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Gravik {

// Short forms for game code on its own behaviour: delayed, repeated and conditional calls carried by
// routines on the host, registry lookups, and component queries that can leave out what is not live.
struct ComponentX {
    // ---- Delayed and repeated calls. Every routine lives on its host and ends with its object.

    // Calls the action with 0 .. iterations - 1 at once, in order.
    static void Do(engine::Behaviour* host, const std::function<void(int32_t)>& action, int32_t iterations);
    // After `delay` seconds of game time; a delay <= 0 calls at once and returns no handle.
    static engine::RoutineHandle DoIn(engine::Behaviour* host, CallAction action, float delay,
                                      CallArgs args = {});
    // As DoIn, counting real time.
    static engine::RoutineHandle DoInRealtime(engine::Behaviour* host, CallAction action, float delay,
                                              CallArgs args = {});
    // The first call at once, then one every `delay` seconds of game time, `iterations` calls in all.
    static engine::RoutineHandle DoEvery(engine::Behaviour* host, CallAction action, float delay,
                                         int32_t iterations = std::numeric_limits<int32_t>::max(),
                                         CallArgs args = {});
    // At every end of frame from the current one on, until the function returns false.
    static engine::RoutineHandle DoEachFrame(engine::Behaviour* host,
                                             std::function<bool(const CallArgs&)> func, CallArgs args = {});
    // Once, at the end of the current frame.
    static engine::RoutineHandle DoNextFrame(engine::Behaviour* host, CallAction action, CallArgs args = {});
    // Once, after the next fixed step.
    static engine::RoutineHandle DoNextFixedUpdate(engine::Behaviour* host, CallAction action,
                                                   CallArgs args = {});

    // Fluent entry points: a new Invoker bound to the host, one stage applied.
    static std::shared_ptr<ICanAddFrequencyOrTerminator> After(engine::Behaviour* host, float seconds);
    static std::shared_ptr<ICanAddTerminator> Every(engine::Behaviour* host, float seconds);
    static std::shared_ptr<ICanAddTerminator> EachFrame(engine::Behaviour* host);
    static std::shared_ptr<ICanAddTerminator> EachFixed(engine::Behaviour* host);
    static std::shared_ptr<ICanDo> Forever(engine::Behaviour* host);
    static std::shared_ptr<ICanDo> While(engine::Behaviour* host, CallCheck check);
    static std::shared_ptr<ICanDo> Until(engine::Behaviour* host, CallCheck check);
    static std::shared_ptr<ICanDo> Repeat(engine::Behaviour* host, int32_t repetitions);
    static std::shared_ptr<ICanDoOther> When(engine::Behaviour* host, CallCheck check);

    // ---- Registry lookups; the host is not read (callers pass their own behaviour or none).

    // The object registered under the name, or nullptr.
    static engine::SceneObject* GetByName(const engine::Behaviour* host, const std::string& name);
    // The first object of the tag's list; nullptr when the tag is unknown or its list is empty.
    static engine::SceneObject* GetByTag(const engine::Behaviour* host, const std::string& tag);
    // The registry's own list for the tag (not a copy), or nullptr.
    static std::shared_ptr<SceneObjectList> GetAllByTag(const engine::Behaviour* host,
                                                        const std::string& tag);
    // By the engine's layer name; an unknown name finds nothing.
    static engine::SceneObject* GetByLayer(const engine::Behaviour* host, std::string_view layerName);
    static std::shared_ptr<SceneObjectList> GetAllByLayer(const engine::Behaviour* host,
                                                          std::string_view layerName);
    static engine::SceneObject* GetByLayer(const engine::Behaviour* host, int layer);
    static std::shared_ptr<SceneObjectList> GetAllByLayer(const engine::Behaviour* host, int layer);
    // A new list: the objects of every registered layer whose bit is set, layers in the registry's
    // key order, each layer's objects in list order.
    static SceneObjectList GetAllByLayerMask(const engine::Behaviour* host, int32_t layermask);

    // ---- Object helpers.

    // The entity id of the host's object when it carries an EntityID, else the object's instance id.
    static int32_t GetID(const engine::Behaviour* host);
    static void SetActive(engine::Behaviour* host, bool active);
    // Runs the action and drops whatever it throws.
    static void Try(const engine::Behaviour* host, const std::function<void()>& action);
    // Live unless its object is inactive in the hierarchy of a loaded scene; otherwise (templates
    // included) the enabled flag decides.
    static bool IsEnabledAndActiveInHierarchy(const engine::Behaviour* behaviour);

    template <typename T>
    static T* GetOrAddComponent(engine::Behaviour* host) {
        return SceneObjectX::GetOrAddComponent<T>(host->sceneObject());
    }
    // A copy of the original's public fields in a T on the host's object.
    template <typename T>
    static T* CopyComponent(engine::Behaviour* host, const T& original) {
        return SceneObjectX::CopyComponent<T>(host->sceneObject(), original);
    }

    // ---- Component queries. Each starts from a behaviour, a transform or a scene object; with
    // includeInactive false, a behaviour that is not live is left out.

    // Only the first T is considered: when it is not live there is no result, even if a later T is.
    template <typename T, typename X>
    static T* GetComponent(X* x, bool includeInactive) {
        T* found = ObjectOf(x)->template GetComponent<T>();
        if (!found || includeInactive) return found;
        return IsLiveComponent(found) ? found : nullptr;
    }

    template <typename T, typename X>
    static std::vector<T*> GetComponents(X* x, bool includeInactive) {
        std::vector<T*> all = ObjectOf(x)->template GetComponents<T>();
        if (includeInactive) return all;
        std::erase_if(all, [](T* c) { return !IsLiveComponent(c); });
        return all;
    }

    // The first result among the direct children in sibling order; never the object's own.
    template <typename T, typename X>
    static T* GetComponentInChildrenOnly(X* x, bool includeGrandchildren = true,
                                         bool includeInactive = false) {
        const engine::Transform& t = ObjectOf(x)->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            engine::SceneObject& child = t.GetChild(i)->sceneObject();
            T* found = includeGrandchildren ? child.GetComponentInChildren<T>(includeInactive)
                                            : GetComponent<T>(&child, includeInactive);
            if (found) return found;
        }
        return nullptr;
    }

    template <typename T, typename X>
    static std::vector<T*> GetComponentsInChildrenOnly(X* x, bool includeGrandchildren = true,
                                                       bool includeInactive = false) {
        std::vector<T*> all;
        const engine::Transform& t = ObjectOf(x)->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            engine::SceneObject& child = t.GetChild(i)->sceneObject();
            std::vector<T*> found = includeGrandchildren ? child.GetComponentsInChildren<T>(includeInactive)
                                                         : GetComponents<T>(&child, includeInactive);
            all.insert(all.end(), found.begin(), found.end());
        }
        return all;
    }

    template <typename T, typename X>
    static T* GetComponentInParent(X* x, bool includeInactive) {
        engine::SceneObject* object = ObjectOf(x);
        if (!includeInactive) return object->GetComponentInParent<T>(false);
        // Every object up to the root, active or not, and any T on it, enabled or not.
        for (engine::SceneObject* o = object; o;) {
            if (T* found = o->GetComponent<T>()) return found;
            engine::Transform* parent = o->transform().parent();
            o = parent ? &parent->sceneObject() : nullptr;
        }
        return nullptr;
    }

    template <typename T, typename X>
    static T* GetComponentInParentOnly(X* x, bool includeGrandparents = true, bool includeInactive = false) {
        engine::Transform* parent = ObjectOf(x)->transform().parent();
        if (!parent) return nullptr;
        return includeGrandparents ? GetComponentInParent<T>(parent, includeInactive)
                                   : GetComponent<T>(parent, includeInactive);
    }

    template <typename T, typename X>
    static std::vector<T*> GetComponentsInParentOnly(X* x, bool includeGrandparents = true,
                                                     bool includeInactive = false) {
        engine::Transform* parent = ObjectOf(x)->transform().parent();
        if (!parent) return {};
        return includeGrandparents ? parent->sceneObject().GetComponentsInParent<T>(includeInactive)
                                   : GetComponents<T>(parent, includeInactive);
    }

private:
    // Where a query starts: the object of a behaviour or transform, or the object itself.
    static engine::SceneObject* ObjectOf(engine::Component* component) { return &component->sceneObject(); }
    static engine::SceneObject* ObjectOf(engine::SceneObject* object) { return object; }

    // The one filter of the queries: a behaviour passes when live, any other component always.
    static bool IsLive(const engine::Component* component);
    template <typename T>
    static bool IsLiveComponent(const T* found) {
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            return IsLive(found);
        } else {
            return IsLive(dynamic_cast<const engine::Component*>(found));
        }
    }

    static engine::Routine RunIn(CallAction action, float delay, CallArgs args);
    static engine::Routine RunInRealtime(CallAction action, float delay, CallArgs args);
    static engine::Routine RunEvery(CallAction action, float delay, int32_t iterations, CallArgs args);
    static engine::Routine RunEachFrame(std::function<bool(const CallArgs&)> func, CallArgs args);
    static engine::Routine RunNextFrame(CallAction action, CallArgs args);
    static engine::Routine RunNextFixedUpdate(CallAction action, CallArgs args);
};

}  // namespace Gravik
