#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Assert.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class SceneObject;

// Content by resource path: "Data/TowerData/CrossbowTurretData" names
// content/Resources/Data/TowerData/CrossbowTurretData.<ext>. What a file loads as depends on the
// type asked for: a data asset (.json with "$type"), a text asset (.txt, .json, .bytes), or a
// template (.json with "objects"). Loaded resources are cached by path and type in the current
// World, which frees them when it goes (those loaded while no World exists, such as settings read
// before the first, stay for the process); pointers stay valid until the resource is unloaded
// (keep a Handle across frames).
class Resources {
public:
    // None when there is no such resource or it is not a T; one log line says which.
    template <typename T>
    static T* Load(std::string_view path) {
        const TypeInfo* type = Type<T>();
        return type ? dynamic_cast<T*>(Load(path, *type, true)) : nullptr;
    }
    // The same without the log line, for callers that have their own fallback.
    template <typename T>
    static T* TryLoad(std::string_view path) {
        const TypeInfo* type = Type<T>();
        return type ? dynamic_cast<T*>(Load(path, *type, false)) : nullptr;
    }
    static Object* Load(std::string_view path, const TypeInfo& type, bool logMissing = true);

    // Every resource below the folder (sub-folders included) that loads as a T, by path order.
    template <typename T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> out;
        const TypeInfo* type = Type<T>();
        if (!type) return out;
        for (Object* o : LoadAll(folder, *type))
            if (T* t = dynamic_cast<T*>(o)) out.push_back(t);
        return out;
    }
    static std::vector<Object*> LoadAll(std::string_view folder, const TypeInfo& type);

    // The asset whose file carries this asset identifier ("$guid"), or none.
    static Object* FindByGuid(std::string_view guid);
    // The resource path of the file that carries the identifier; empty when none does.
    static std::string PathOfGuid(std::string_view guid);
    // Whatever the file holds: a data asset, a template, or else its text; none when missing.
    static Object* LoadAny(std::string_view path);
    // The resource path a loaded resource came from, empty for anything else.
    static std::string PathOf(const Object& resource);

    // Drops every cached resource (their handles read as null afterwards).
    static void UnloadAll();

    // Kinds of resource that live in files the assets module does not read (images: the render
    // module registers them). A loader serves requests for its `type` and the types it derives
    // from it (resolved lazily, since loaders register from static initialisers); `claims` says
    // whether a normalised path has a file for it (LoadAny tries claiming loaders marked
    // `forAny` before the JSON and text kinds); `load` reads it (null, having logged why, on
    // failure); `expand` gives the paths a listed file stands for in LoadAll (an atlas: its
    // slices), and may be empty to mean the path itself.
    struct Loader {
        std::function<const TypeInfo*()> type;
        std::function<bool(const std::string& path)> claims;
        std::function<std::unique_ptr<Asset>(const std::string& path)> load;
        std::function<std::vector<std::string>(const std::string& path)> expand;
        bool forAny = false;
    };
    // Process-wide; safe from static initialisers.
    static void AddLoader(Loader loader);

private:
    friend class Asset;
    // None (after the assertion) for a type that was never registered.
    template <typename T>
    static const TypeInfo* Type() {
        static_assert(std::is_base_of_v<Object, T>, "resources are engine objects");
        const TypeInfo* t = TypeRegistry::Find<T>();
        GRAVIK_ASSERT(t, "ASSETS: Resources asked for a type that is not registered");
        return t;
    }
    static void Forget(Asset* asset);
};

}  // namespace engine
