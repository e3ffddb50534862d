/*
 * Reads typed fields from JSON and turns the first problem into an exception whose text starts
 * with the field's path. A Reader pairs a value with its path, and Items and Child give readers
 * for nested values with the path extended, so an error deep inside names the whole route. Readers
 * hold a reference, so the JSON must outlive them.
 */
#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Reading animation content with the path of the field at fault: the first problem throws
// anim_json::Error("layers[0].states[2].clip: ...").
namespace engine::anim_json {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Reader {
public:
    Reader(const nlohmann::json& json, std::string path) : json_(json), path_(std::move(path)) {}

    const nlohmann::json& json() const { return json_; }
    const std::string& path() const { return path_; }
    std::string At(const std::string& key) const {
        // "layers[0]" with key "name" gives "layers[0].name". An empty key means the value itself,
        // and an empty path means the root.
        return path_.empty() ? key : key.empty() ? path_ : path_ + "." + key;
    }
    [[noreturn]] void Fail(const std::string& key, const std::string& message) const {
        throw Error(At(key) + ": " + message);
    }

    void RequireObject() const {
        if (!json_.is_object()) Fail("", "must be an object");
    }
    // False for a value that is not an object, so its fields count as missing. A field set to null
    // is present and fails the type checks below.
    bool Has(const std::string& key) const { return json_.is_object() && json_.contains(key); }

    std::string Text(const std::string& key) const {
        if (!Has(key)) Fail(key, "missing");
        // The field exists at this point, so the fallback is not used; the call is for its type
        // check.
        return Text(key, "");
    }
    std::string Text(const std::string& key, const std::string& fallback) const {
        if (!Has(key)) return fallback;
        if (!json_[key].is_string()) Fail(key, "must be a text");
        return json_[key].get<std::string>();
    }
    float Number(const std::string& key) const {
        if (!Has(key)) Fail(key, "missing");
        return Number(key, 0.0f);
    }
    float Number(const std::string& key, float fallback) const {
        if (!Has(key)) return fallback;
        if (!json_[key].is_number()) Fail(key, "must be a number");
        return json_[key].get<float>();
    }
    int Integer(const std::string& key, int fallback = 0) const {
        if (!Has(key)) return fallback;
        // Refuses 2.0 as well as 2.5, since both are stored as floating point.
        if (!json_[key].is_number_integer()) Fail(key, "must be a whole number");
        return json_[key].get<int>();
    }
    bool Flag(const std::string& key, bool fallback) const {
        if (!Has(key)) return fallback;
        if (!json_[key].is_boolean()) Fail(key, "must be true or false");
        return json_[key].get<bool>();
    }
    // The elements of an optional array, each with its own path ("key[i]").
    std::vector<std::pair<size_t, Reader>> Items(const std::string& key) const {
        std::vector<std::pair<size_t, Reader>> out;
        if (!Has(key)) return out;
        const nlohmann::json& a = json_[key];
        if (!a.is_array()) Fail(key, "must be a list");
        for (size_t i = 0; i < a.size(); ++i)
            out.emplace_back(i, Reader(a[i], At(key) + "[" + std::to_string(i) + "]"));
        return out;
    }
    // The key must exist, so test with Has first: the const operator[] of nlohmann::json does not
    // check for a missing key.
    Reader Child(const std::string& key) const { return Reader(json_[key], At(key)); }

private:
    const nlohmann::json& json_;
    std::string path_;
};

}  // namespace engine::anim_json

namespace engine {
class AnimClip;
namespace anim_json {
// A clip from its JSON; throws Error at the first bad field.
std::unique_ptr<AnimClip> ParseClip(const Reader& r);
}  // namespace anim_json
}  // namespace engine
