/*
 * Fills a registered record from JSON; the text form parses first and then hands over to the JSON
 * form, which looks up the type and leaves the fields to ReadFields.
 */
#include "engine/reflect/RecordReader.h"

#include <nlohmann/json.hpp>

#include "engine/base/Assert.h"
#include "engine/reflect/JsonRead.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

bool ReadRecord(const nlohmann::json& json, std::type_index type, void* record, FieldReport& report,
                const std::string& path) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!GRAVIK_ASSERT(info, "REFLECT: a content record's type is not registered")) return false;
    return ReadFields(*info, record, json, path, report) == 0;
}

bool ReadRecordText(std::string_view text, std::type_index type, void* record, FieldReport& report) {
    std::string error;
    const nlohmann::json json = ParseJsonText(text, &error);
    // A parse failure arrives as a discarded value, so it is caught before the field walk, with
    // the record still untouched.
    if (json.is_discarded()) {
        report.Error("", "not valid JSON: " + error);
        return false;
    }
    return ReadRecord(json, type, record, report);
}

}  // namespace engine
