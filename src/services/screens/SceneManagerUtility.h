/*
 * Finds objects and components among the roots of the active scene and of the persistent scene.
 * The object and root component queries fetch the roots anew on each call and hand them to a
 * private helper: Passing and First select by filter, FirstOn and AllOn by component type.
 * GetAllComponents instead searches down through the hierarchies itself. Results follow the order
 * of the roots, and a single-object query that finds nothing returns null.
 */
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "services/screens/PersistentSceneUtility.h"

namespace Gravik {

// Questions about the root objects of the active scene and of the persistent scene. A filter left
// empty lets every object through.
class SceneManagerUtility {
public:
    using Filter = std::function<bool(const engine::SceneObject&)>;

    static std::vector<engine::SceneObject*> GetRootSceneObjects(const Filter& filter = {}) {
        return Passing(engine::SceneManager::GetActiveScene().GetRootObjects(), filter);
    }
    // The match is exact and case-sensitive, and the first of several roots with the same name
    // wins. The name is viewed, not copied, which is enough because the filter is used only during
    // this call.
    static engine::SceneObject* GetRootSceneObject(std::string_view name) {
        return First(engine::SceneManager::GetActiveScene().GetRootObjects(),
                     [name](const engine::SceneObject& o) { return o.name() == name; });
    }
    // Called without arguments, this returns the first root, if there is one.
    static engine::SceneObject* GetRootSceneObject(const Filter& filter = {}) {
        return First(engine::SceneManager::GetActiveScene().GetRootObjects(), filter);
    }
    // Asking for the persistent roots can create the PersistentSceneUtility, so this query may add
    // an object to the scene it looks at, and an unfiltered call may return that object.
    static engine::SceneObject* GetPersistentSceneObject(const Filter& filter = {}) {
        return First(PersistentSceneUtility::GetPersistentRootObjects(), filter);
    }
    static std::vector<engine::SceneObject*> GetPersistentSceneObjects(const Filter& filter = {}) {
        return Passing(PersistentSceneUtility::GetPersistentRootObjects(), filter);
    }

    // Every T in the active scene's hierarchies, root by root.
    template <typename T>
    static std::vector<T*> GetAllComponents(bool includeInactive) {
        std::vector<T*> all;
        for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootObjects()) {
            // An inactive root is skipped with its whole hierarchy. When inactive objects are
            // wanted, it is searched too, and the flag is passed on for its children.
            if (!includeInactive && !root->activeInHierarchy()) continue;
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) all.push_back(t);
        }
        return all;
    }
    // Looks at the roots themselves only; a T on a child object is found by GetAllComponents but
    // not here.
    template <typename T>
    static T* GetRootComponent() {
        return FirstOn<T>(engine::SceneManager::GetActiveScene().GetRootObjects());
    }
    template <typename T>
    static std::vector<T*> GetRootComponents() {
        return AllOn<T>(engine::SceneManager::GetActiveScene().GetRootObjects());
    }
    template <typename T>
    static T* GetPersistentSceneComponent() {
        return FirstOn<T>(PersistentSceneUtility::GetPersistentRootObjects());
    }
    template <typename T>
    static std::vector<T*> GetPersistentSceneComponents() {
        return AllOn<T>(PersistentSceneUtility::GetPersistentRootObjects());
    }

    // By build index.
    static std::vector<std::string> GetBuildScenePaths();

private:
    // An empty std::function throws when called, so it is tested before use; that test is what
    // makes an empty filter accept everything.
    static std::vector<engine::SceneObject*> Passing(const std::vector<engine::SceneObject*>& roots,
                                                     const Filter& filter) {
        std::vector<engine::SceneObject*> passing;
        for (engine::SceneObject* root : roots)
            if (!filter || filter(*root)) passing.push_back(root);
        return passing;
    }
    // Stops at the first match, so the filter is not called for the roots after it.
    static engine::SceneObject* First(const std::vector<engine::SceneObject*>& roots, const Filter& filter) {
        for (engine::SceneObject* root : roots)
            if (!filter || filter(*root)) return root;
        return nullptr;
    }
    template <typename T>
    static T* FirstOn(const std::vector<engine::SceneObject*>& roots) {
        for (engine::SceneObject* root : roots)
            if (T* t = root->GetComponent<T>()) return t;
        return nullptr;
    }
    // Takes at most one T from each root, since GetComponent returns a single component: a root
    // carrying two adds one entry.
    template <typename T>
    static std::vector<T*> AllOn(const std::vector<engine::SceneObject*>& roots) {
        std::vector<T*> all;
        for (engine::SceneObject* root : roots)
            if (T* t = root->GetComponent<T>()) all.push_back(t);
        return all;
    }
};

}  // namespace Gravik
