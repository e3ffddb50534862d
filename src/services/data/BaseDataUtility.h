#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/collections/EnumUtility.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "shared/EntityManager.h"

namespace Gravik {

namespace data_utility {
// The object name as a value name would stand in it: without every "Prefab" and "(Clone)", then cut
// before its first space and its first "_" (neither counted at the very start).
std::string WorkName(std::string_view name);
// Every "Data" removed: "CrossbowTurretData" gives "CrossbowTurret".
std::string WithoutData(std::string_view assetName);
}  // namespace data_utility

// Maps the name of a scene object (a template's name, "(Clone)" appended once created) to a value of
// TEnum, and a value to its one data asset at "Data/<dataPath>/<value name>Data". Both are cached
// for the run, failures included. TSelf is the concrete utility; it names only its dataPath.
template <typename TSelf, typename TData, typename TEnum>
class BaseDataUtility {
public:
    static TSelf& Instance() {
        static TSelf instance;
        return instance;
    }
    virtual ~BaseDataUtility() = default;

    bool HasType(std::string_view name) { return enums.count(std::string(name)) || TryAddNameToDict(name); }
    bool HasType(int32_t entityId) {
        const engine::SceneObject* object = EntityManager::Get(entityId);
        return object && HasType(object->name());
    }

    // Value 0, with an error, for a name that matches no value.
    TEnum GetType(std::string_view name) {
        if (auto known = enums.find(std::string(name)); known != enums.end()) return known->second;
        if (TryAddNameToDict(name)) return enums.at(std::string(name));
        engine::Log::Error("Could not find type for game object: " + std::string(name));
        return static_cast<TEnum>(0);
    }
    TEnum GetType(const engine::SceneObject& object) { return GetType(EntityManager::GetID(object)); }
    TEnum GetType(int32_t entityId) { return GetType(EntityNameOf(entityId)); }
    // Value 0 for no data; otherwise the value named by the asset's name without "Data".
    TEnum GetType(const TData* data) {
        if (!data) return static_cast<TEnum>(0);
        return Instance().GetType(data_utility::WithoutData(data->name()));
    }

    // None when the value has no asset (logged once, and kept as none).
    TData* GetData(TEnum value) {
        auto cached = datas.find(value);
        // An asset unloaded since (the content was switched) is loaded again; a missing one is not.
        if (cached == datas.end() || (cached->second.found && !cached->second.asset)) {
            const auto name = EnumUtility::GetName<TEnum>(value);
            TData* loaded =
                name ? engine::Resources::Load<TData>("Data/" + dataPath() + "/" + *name + "Data") : nullptr;
            cached =
                datas.insert_or_assign(value, Cached{engine::Handle<TData>(loaded), loaded != nullptr}).first;
        }
        return cached->second.asset.get();
    }
    TData* GetData(std::string_view name) { return GetData(GetType(name)); }
    TData* GetData(const engine::SceneObject& object) { return GetData(EntityManager::GetID(object)); }
    TData* GetData(int32_t entityId) { return GetData(EntityNameOf(entityId)); }

protected:
    BaseDataUtility() = default;
    // The folder below "Data/" that holds this utility's assets.
    virtual std::string dataPath() const = 0;

private:
    static std::string EntityNameOf(int32_t entityId) {
        const engine::SceneObject* object = EntityManager::Get(entityId);
        return object ? object->name() : std::string();
    }

    bool TryAddNameToDict(std::string_view name) {
        const std::string key(name);
        if (notValid.count(key)) return false;
        TEnum value{};
        if (EnumUtility::TryParse<TEnum>(data_utility::WorkName(name), value)) {
            enums.emplace(key, value);
            return true;
        }
        // From the highest value down, so "GiantSlime" wins over an earlier "Slime" it contains.
        const auto names = EnumUtility::GetNames<TEnum>();
        const auto values = EnumUtility::GetValues<TEnum>();
        for (size_t i = names.size(); i-- > 0;) {
            if (!names[i].empty() && key.find(names[i]) != std::string::npos) {
                enums.emplace(key, values[i]);
                return true;
            }
        }
        notValid.insert(key);
        return false;
    }

    std::map<std::string, TEnum, std::less<>> enums;
    struct Cached {
        engine::Handle<TData> asset;
        bool found = false;
    };
    std::map<TEnum, Cached> datas;
    std::set<std::string, std::less<>> notValid;
};

}  // namespace Gravik
