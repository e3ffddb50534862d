#pragma once
#include <string>

#include "core/objects/Liveness.h"
#include "core/values/TypeName.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Handle.h"

namespace Gravik {

// A data-asset singleton; T is the concrete class itself, registered with the type registry. Loaded
// on first use from the resources under the type's name (or the path T's static InstanceResourcePath
// gives, when it has one); when there is none, a default instance is made in memory (with a warning)
// and kept for the rest of the run.
template <typename T>
class SingletonAsset : public engine::DataAsset {
public:
    static T& Instance() {
        if (Liveness::IsLive(instance)) return *instance.get();
        T* asset = Load();
        if (!asset) {
            engine::Log::Warning(engine::Format("{0} asset not found at '{1}' so a new one has been created.",
                                                TypeName::Of<T>(), assetPath()));
            asset = new T();
        }
        instance = asset;
        return *asset;
    }
    // Instance(), or none when asked from inside its own load (by a line that load logs, say),
    // which would otherwise start the load over and report a cycle in place of what went wrong.
    static T* InstanceUnlessLoading() { return loading ? nullptr : &Instance(); }

protected:
    SingletonAsset() = default;

private:
    static std::string resourcePath() {
        if constexpr (requires { T::InstanceResourcePath(); }) {
            return T::InstanceResourcePath();
        } else {
            return TypeName::Of<T>();
        }
    }
    static std::string assetPath() { return "Assets/Resources/" + resourcePath() + ".asset"; }

    static T* Load() {
        if (!engine::TypeRegistry::Find<T>()) return nullptr;  // nothing could load as an unregistered type
        loading = true;
        T* asset = engine::Resources::TryLoad<T>(resourcePath());
        loading = false;
        return asset;
    }

    // Also what keeps an in-memory instance reachable: engine objects free themselves.
    static inline engine::Handle<T> instance;
    static inline bool loading = false;
};

}  // namespace Gravik
