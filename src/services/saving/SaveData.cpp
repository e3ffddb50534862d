#include "services/saving/SaveData.h"

#include <span>

#include "core/collections/EnumUtility.h"
#include "engine/base/Log.h"
#include "engine/io/Serializer.h"
#include "engine/reflect/MathCodecs.h"

using namespace engine;

namespace Gravik {

using nlohmann::json;

namespace {

template <typename T>
json Kind(const char* name, const T& value) {
    return json{{name, Codec<T>::Encode(value)}};
}

json EncodeValue(const SavedValue& value) {
    const char* name = saved_value::KindName(value);
    return std::visit([name](const auto& v) { return Kind(name, v); }, value);
}

template <typename T>
bool TryKind(const json& j, const char* name, SavedValue& out) {
    auto it = j.find(name);
    if (it == j.end()) return false;
    T value{};
    try {
        Codec<T>::Decode(*it, value);
    } catch (const DecodeError& e) {
        throw e.Within(name);
    }
    out = std::move(value);
    return true;
}

SavedValue DecodeValue(const json& j) {
    if (!j.is_object() || j.size() != 1)
        throw DecodeError("expected an object with one key naming the value's kind, found " +
                          detail::JsonExcerpt(j));
    SavedValue out;
    if (TryKind<bool>(j, "bool", out) || TryKind<int32_t>(j, "int", out) || TryKind<float>(j, "float", out) ||
        TryKind<std::string>(j, "string", out) || TryKind<Vector3>(j, "Vector3", out) ||
        TryKind<Quaternion>(j, "Quaternion", out))
        return out;
    throw DecodeError("unknown kind of value '" + j.begin().key() + "'");
}

const json& Key(const json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end()) throw DecodeError(std::string("missing key '") + key + "'");
    return *it;
}

template <typename T>
T Read(const json& entry, const char* key) {
    const json& value = Key(entry, key);
    try {
        return DecodeAs<T>(value);
    } catch (const DecodeError& e) {
        throw e.Within(key);
    }
}

SaveInstantiationData ReadInstantiation(const json& entry) {
    SaveInstantiationData data;
    data.SaveId = Read<std::string>(entry, "SaveId");
    const json& container = Key(entry, "Container");
    int32_t raw = -1;
    if (container.is_number_integer()) raw = container.get<int32_t>();
    if (!EnumUtility::GetName(static_cast<ContainerType>(raw)))
        throw DecodeError("not a container kind: " + detail::JsonExcerpt(container), "Container");
    data.Container = static_cast<ContainerType>(raw);
    data.TemplateGuid = Read<std::string>(entry, "TemplateGuid");
    return data;
}

SaveDestructionData ReadDestruction(const json& entry) {
    return {Read<std::string>(entry, "SaveId")};
}

SavePropertyData ReadProperty(const json& entry) {
    SavePropertyData data;
    data.SaveId = Read<std::string>(entry, "SaveId");
    data.PropertyId = Read<std::string>(entry, "PropertyId");
    const json& value = Key(entry, "Value");
    try {
        data.Value = DecodeValue(value);
    } catch (const DecodeError& e) {
        throw e.Within("Value");
    }
    return data;
}

// An entry that cannot be read is dropped alone, so one damaged entry costs no other.
template <typename T, typename ReadFn>
void ReadList(const json& root, const char* key, std::vector<T>& out, std::string_view source, ReadFn read) {
    auto it = root.find(key);
    if (it == root.end() || it->is_null()) return;
    if (!it->is_array()) {
        Log::Error(Format("{0}: {1}: expected a list, found {2}; its entries are dropped", source, key,
                          detail::JsonTypeName(*it)));
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const json& entry = (*it)[i];
        try {
            if (!entry.is_object())
                throw DecodeError("expected an object, found " + detail::JsonExcerpt(entry));
            out.push_back(read(entry));
        } catch (const DecodeError& e) {
            Log::Error(Format("{0}: {1}: {2}; the entry is skipped", source,
                              e.Within(std::string(key) + "[" + std::to_string(i) + "]").Path(),
                              e.Message()));
        }
    }
}

}  // namespace

void SaveData::Clear() {
    Instantiations.clear();
    Destructions.clear();
    Properties.clear();
}

std::string SaveData::ToJson() const {
    json instantiations = json::array(), destructions = json::array(), properties = json::array();
    for (const auto& i : Instantiations)
        instantiations.push_back({{"SaveId", i.SaveId},
                                  {"Container", static_cast<int32_t>(i.Container)},
                                  {"TemplateGuid", i.TemplateGuid}});
    for (const auto& d : Destructions) destructions.push_back({{"SaveId", d.SaveId}});
    for (const auto& p : Properties)
        properties.push_back(
            {{"SaveId", p.SaveId}, {"PropertyId", p.PropertyId}, {"Value", EncodeValue(p.Value)}});
    json root = json::object();
    root["Instantiations"] = std::move(instantiations);
    root["Destructions"] = std::move(destructions);
    root["Properties"] = std::move(properties);
    const std::vector<uint8_t> bytes = Serializer::WriteTree(root, DataFormat::JSON);
    return std::string(bytes.begin(), bytes.end());
}

SaveData SaveData::FromJson(std::string_view text, std::string_view source) {
    SaveData data;
    if (text.empty()) return data;
    json root;
    try {
        root = Serializer::ReadTree(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
            DataFormat::JSON);
    } catch (const DecodeError& e) {
        Log::Error(Format("{0}: not a scene-object record ({1}); nothing is restored", source, e.what()));
        return data;
    }
    if (!root.is_object()) {
        Log::Error(Format("{0}: expected a scene-object record, found {1}; nothing is restored", source,
                          detail::JsonExcerpt(root)));
        return data;
    }
    ReadList(root, "Instantiations", data.Instantiations, source, ReadInstantiation);
    ReadList(root, "Destructions", data.Destructions, source, ReadDestruction);
    ReadList(root, "Properties", data.Properties, source, ReadProperty);
    return data;
}

}  // namespace Gravik
