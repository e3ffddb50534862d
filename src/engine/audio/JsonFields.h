#pragma once
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Format.h"

// Reading the audio content files: each reader throws BadField naming the field's place in the
// file ("groups[2].order: ...") for the caller's one log line.
namespace engine::detail::json_fields {

struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline std::string Place(const std::string& where, const char* key) {
    return where.empty() ? key : where + "." + key;
}

// A non-empty text; when not required, an absent key gives "".
inline std::string Text(const nlohmann::json& j, const char* key, const std::string& where,
                        bool required = true) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) throw BadField(Place(where, key) + ": missing");
        return {};
    }
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
        throw BadField(Place(where, key) + ": needs a non-empty text");
    return it->get<std::string>();
}

inline float Number(const nlohmann::json& j, const char* key, float fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) throw BadField(Place(where, key) + ": needs a number");
    return it->get<float>();
}

inline bool Flag(const nlohmann::json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_boolean()) throw BadField(Place(where, key) + ": needs true or false");
    return it->get<bool>();
}

// A list; an absent key is an empty one.
inline const nlohmann::json& List(const nlohmann::json& j, const char* key, const std::string& where) {
    static const nlohmann::json empty = nlohmann::json::array();
    auto it = j.find(key);
    if (it == j.end()) return empty;
    if (!it->is_array()) throw BadField(Place(where, key) + ": needs a list");
    return *it;
}

}  // namespace engine::detail::json_fields
