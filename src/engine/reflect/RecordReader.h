#pragma once
// Reading a content format. A format's file is a registered record type (GRAVIK_REFLECT in the
// format's .cpp: fields by the names the file uses, `Required()` where a file must give one,
// `Check` for what one record must satisfy, `Choice` for a value named from a fixed set,
// `TolerantList` where one entry may fail alone, and a codec of the format's own for a value of
// more than one shape), read by the one field walk: a key that names no field warns once with its
// path, a value of the wrong type is an error naming the file and the path. The format then checks
// what spans records (names that refer to each other) and builds its own objects, reporting through
// the same FieldReport, so every line of every format reads "{file}: {field path}: {problem}".
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <typeindex>

#include "engine/base/Excerpt.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/FieldWalker.h"
#include "engine/reflect/TolerantList.h"

namespace engine {

// Reads `json` (an object of fields) into `record`, an object of the registered type `type`; true
// when every field read (unknown keys only warn, and entries left out of a tolerant list or map
// were reported without failing their field). A type that was never registered is misuse.
bool ReadRecord(const nlohmann::json& json, std::type_index type, void* record, FieldReport& report,
                const std::string& path = {});
// The same from a file's text; text that is not JSON is one error.
bool ReadRecordText(std::string_view text, std::type_index type, void* record, FieldReport& report);

template <typename R>
bool ReadRecord(const nlohmann::json& json, R& record, FieldReport& report, const std::string& path = {}) {
    return ReadRecord(json, typeid(R), &record, report, path);
}

template <typename R>
bool ReadRecordText(std::string_view text, R& record, FieldReport& report) {
    return ReadRecordText(text, typeid(R), &record, report);
}

// For record checks: a text the file must not leave empty.
inline void CheckNotEmpty(const std::string& text, const char* field) {
    if (text.empty()) throw DecodeError("must not be empty", field);
}

// A value a file gives by name from a fixed set ("random", "inOrder"). The names are declared once,
// beside the record, in a specialization of ChoiceNames:
//
//   template <> struct engine::ChoiceNames<VariationOrder> {
//       static constexpr std::pair<std::string_view, VariationOrder> kNames[] = {
//           {"random", VariationOrder::Random}, {"inOrder", VariationOrder::InOrder}};
//   };
//
// and a field of type Choice<VariationOrder> reads only those names.
template <typename E>
struct ChoiceNames;

template <typename E>
struct Choice {
    E value{};
    Choice() = default;
    Choice(E v) : value(v) {}
    operator E() const { return value; }
};

template <typename E>
struct Codec<Choice<E>> {
    static nlohmann::json Encode(const Choice<E>& choice) {
        for (const auto& [name, value] : ChoiceNames<E>::kNames)
            if (value == choice.value) return std::string(name);
        return nullptr;
    }
    static void Decode(const nlohmann::json& json, Choice<E>& choice) {
        if (!json.is_string()) detail::ThrowWrongType("a name", json);
        const auto& text = json.get_ref<const std::string&>();
        std::string names;
        for (const auto& [name, value] : ChoiceNames<E>::kNames) {
            if (name == text) {
                choice.value = value;
                return;
            }
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
        throw DecodeError("'" + TextExcerpt(text) + "' is not one of " + names);
    }
};

}  // namespace engine
