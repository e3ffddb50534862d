#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Gravik {

// Loads, when its scene creates it, every data asset of the resource folders named in DataPaths and
// hands them out by type. One manager is in use at a time: the first one created; a later one stays
// idle until that one is destroyed with its scene.
class DataManager : public engine::Behaviour {
public:
    // Folders below a resources folder, as asset paths ("Assets/Gravik/Resources/Data/MonsterData")
    // or as resource paths ("Data/MonsterData").
    std::vector<std::string> DataPaths;

    template <typename T>
    using Filter = std::function<bool(T*)>;

    // The first asset, in load order, of the list keyed by exactly T that passes the filter; none
    // when no folder gave a list of T.
    template <typename T>
    static T* Get(const Filter<T>& filter = {}) {
        for (T* asset : GetAll<T>(filter)) return asset;
        return nullptr;
    }
    // Every asset of the list keyed by exactly T that passes the filter, in load order. An asset of
    // another type that shared a folder with Ts is left out (it was logged when loaded).
    template <typename T>
    static std::vector<T*> GetAll(const Filter<T>& filter = {}) {
        std::vector<T*> out;
        const engine::TypeInfo* type = engine::TypeRegistry::Find<T>();
        const auto* assets = type ? Find(*type) : nullptr;
        if (!assets) return out;
        for (const auto& handle : *assets) {
            T* asset = dynamic_cast<T*>(handle.get());
            if (asset && (!filter || filter(asset))) out.push_back(asset);
        }
        return out;
    }

    void Awake() override;
    void OnDestroy() override;

private:
    using Assets = std::vector<engine::Handle<engine::Object>>;
    static const Assets* Find(const engine::TypeInfo& type);
    void LoadFolder(const std::string& entry);

    static inline engine::Handle<DataManager> instance;
    // Keyed by the run-time type of the first asset a folder gave.
    std::vector<std::pair<const engine::TypeInfo*, Assets>> data;
};

}  // namespace Gravik
