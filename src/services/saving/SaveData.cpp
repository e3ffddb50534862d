/*
 * Turns a scene's save record into JSON text and back. Writing builds the JSON tree by hand in
 * ToJson, while reading goes through the reflected types and codecs below, so a key or shape
 * changed on one side has to be changed on the other. FromJson parses the text, reads it into a
 * tolerant record and then moves the lists into SaveData. Problems with the text go to a report
 * rather than to the caller, who gets whatever could be read.
 */
#include "services/saving/SaveData.h"

#include <span>

#include "core/collections/EnumUtility.h"
#include "engine/base/Log.h"
#include "engine/io/Serializer.h"
#include "engine/reflect/JsonRead.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/RecordReader.h"
#include "engine/reflect/TypeBuilder.h"

using namespace engine;

namespace Gravik {

using nlohmann::json;

namespace {

template <typename T>
json Kind(const char* name, const T& value) {
    return json{{name, Codec<T>::Encode(value)}};
}

// The kind is written as the key because a bare JSON number would not tell an int from a float. An
// int is stored as an object with the single key "int".
json EncodeValue(const SavedValue& value) {
    const char* name = saved_value::KindName(value);
    return std::visit([name](const auto& v) { return Kind(name, v); }, value);
}

// Returns false and leaves out alone when the key is absent, so the caller can try the next kind.
// A value that is present but malformed throws instead, with the kind's name added to the error.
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
    // Exactly one key, so an object naming both "int" and "float" is refused rather than settled
    // by the order of the tests. It also guarantees that begin() in the last error has a key to
    // name.
    if (!j.is_object() || j.size() != 1)
        throw DecodeError("expected an object with one key naming the value's kind, found " +
                          detail::JsonExcerpt(j));
    SavedValue out;
    // The first kind found ends the chain. These names have to match what KindName returns, and a
    // kind added to SavedValue needs a test here, or its values are written but refused on
    // reading.
    if (TryKind<bool>(j, "bool", out) || TryKind<int32_t>(j, "int", out) || TryKind<float>(j, "float", out) ||
        TryKind<std::string>(j, "string", out) || TryKind<Vector3>(j, "Vector3", out) ||
        TryKind<Quaternion>(j, "Quaternion", out))
        return out;
    throw DecodeError("unknown kind of value '" + j.begin().key() + "'");
}

// The record as written: entries that do not read are left out one by one, so one damaged entry
// costs no other. A property's value and an instantiation's container have shapes of their own.
struct StoredValue {
    SavedValue value;
};

// A type of its own, so that a codec with a range check can be attached to it without changing how
// ContainerType is handled elsewhere.
struct StoredContainer {
    ContainerType value = ContainerType::Towers;
};

// Used only for reading. The element types match those of SaveData; the list type is what differs.
struct SaveDataRecord {
    TolerantList<SaveInstantiationData> Instantiations;
    TolerantList<SaveDestructionData> Destructions;
    TolerantList<SavePropertyData> Properties;
};

}  // namespace
}  // namespace Gravik

// Has to be specialized before the reflection of SavePropertyData uses it, as the language
// requires a specialization to be declared ahead of its first use.
template <>
struct engine::Codec<Gravik::StoredValue> {
    static nlohmann::json Encode(const Gravik::StoredValue& v) { return Gravik::EncodeValue(v.value); }
    static void Decode(const nlohmann::json& j, Gravik::StoredValue& v) { v.value = Gravik::DecodeValue(j); }
};

template <>
struct engine::Codec<Gravik::StoredContainer> {
    static nlohmann::json Encode(const Gravik::StoredContainer& c) { return static_cast<int32_t>(c.value); }
    static void Decode(const nlohmann::json& j, Gravik::StoredContainer& c) {
        // Stays -1 for anything but an integer, so text or a fraction goes through the same name
        // check as a number.
        int32_t raw = -1;
        if (j.is_number_integer()) raw = j.get<int32_t>();
        // A number without a named container kind throws before c is assigned, so no unnamed value
        // reaches the record.
        if (!Gravik::EnumUtility::GetName(static_cast<Gravik::ContainerType>(raw)))
            throw DecodeError("not a container kind: " + detail::JsonExcerpt(j));
        c.value = static_cast<Gravik::ContainerType>(raw);
    }
};

GRAVIK_REFLECT(Gravik::SaveInstantiationData, "SaveData.Instantiation") {
    using R = Gravik::SaveInstantiationData;
    using Gravik::StoredContainer;
    // The keys are those ToJson writes. Container passes through StoredContainer so that the
    // stored number is checked before it becomes an enum value.
    type.Field("SaveId", &R::SaveId)
        .Required()
        .Property(
            "Container", [](const R& r) { return StoredContainer{r.Container}; },
            [](R& r, StoredContainer c) { r.Container = c.value; }, engine::Access::Public, true)
        .Required()
        .Field("TemplateGuid", &R::TemplateGuid)
        .Required();
}

GRAVIK_REFLECT(Gravik::SaveDestructionData, "SaveData.Destruction") {
    type.Field("SaveId", &Gravik::SaveDestructionData::SaveId).Required();
}

GRAVIK_REFLECT(Gravik::SavePropertyData, "SaveData.Property") {
    using R = Gravik::SavePropertyData;
    using Gravik::StoredValue;
    // Value passes through StoredValue, which brings in the one-key shape. All three parts are
    // required: the first two say where the value belongs.
    type.Field("SaveId", &R::SaveId)
        .Required()
        .Field("PropertyId", &R::PropertyId)
        .Required()
        .Property(
            "Value", [](const R& r) { return StoredValue{r.Value}; },
            [](R& r, StoredValue v) { r.Value = std::move(v.value); }, engine::Access::Public, true)
        .Required();
}

GRAVIK_REFLECT(Gravik::SaveDataRecord, "SaveData") {
    using R = Gravik::SaveDataRecord;
    // Unlike the fields of their entries, the three lists are not marked as required.
    type.Field("Instantiations", &R::Instantiations)
        .Field("Destructions", &R::Destructions)
        .Field("Properties", &R::Properties);
}

namespace Gravik {

// The lists are emptied together, since an entry left behind would be written out by the next
// ToJson.
void SaveData::Clear() {
    Instantiations.clear();
    Destructions.clear();
    Properties.clear();
}

std::string SaveData::ToJson() const {
    // Made as arrays from the start, so that an empty list is written as [] and not as null.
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
    // Empty text means nothing was saved: it gives an empty record and no error, unlike text that
    // fails to parse.
    if (text.empty()) return data;
    engine::FieldReport report{std::string(source)};
    std::string error;
    const json root = ParseJsonText(text, &error);
    // Well-formed JSON of the wrong shape is refused as well: "[1]" parses but is not an object.
    // The message then quotes what was found, while a syntax error gives the parser's own text.
    if (root.is_discarded() || !root.is_object()) {
        report.Error("", Format("not a scene-object record ({0}); nothing is restored",
                                root.is_discarded() ? error : "found " + detail::JsonExcerpt(root)));
        return data;
    }
    SaveDataRecord record;
    ReadRecord(root, record, report);
    // The tolerant lists have done their work once reading ends; their entries are moved, not
    // copied, as the record is discarded on return.
    data.Instantiations = std::move(record.Instantiations);
    data.Destructions = std::move(record.Destructions);
    data.Properties = std::move(record.Properties);
    return data;
}

}  // namespace Gravik
