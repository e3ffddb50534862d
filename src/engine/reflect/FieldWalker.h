#pragma once
#include <nlohmann/json_fwd.hpp>

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class TypeInfo;

// What the field walk says about one source (a scene file, a template, a data asset): a field
// that can't be read is an error with its path, a key that names no field warns once. Lines read
// "{source}: {path}: {message}".
class FieldReport {
public:
    explicit FieldReport(std::string source) : source_(std::move(source)) {}
    virtual ~FieldReport() = default;

    void Error(const std::string& path, const std::string& message);
    void UnknownKey(const std::string& path, std::string_view key, const TypeInfo& type);
    // Before each field is decoded, for readers that quote the field in their own errors.
    virtual void EnterField(const std::string& path) { (void)path; }

    const std::string& Source() const { return source_; }
    int Errors() const { return errors_; }

private:
    std::string source_;
    std::set<std::string> warned_;
    int errors_ = 0;
};

// The one walk over a registered type's serialized fields that every reader goes through. Decodes
// the keys of `fields` present among the fields of `type` into `self` (an object of `type`), in
// field order; a field that fails is reported and the others still load. Keys in `reserved` are
// the reader's own. Nested records decoded meanwhile report their unknown keys here too. Returns
// the number of fields that failed.
int ReadFields(const TypeInfo& type, void* self, const nlohmann::json& fields, const std::string& path,
               FieldReport& report, std::initializer_list<std::string_view> reserved = {});

namespace detail {
// The walk of a nested record (TypeInfo::Decode): strict, so a field at fault throws DecodeError
// with its path; unknown keys go to the walk in progress, or to the log when there is none.
void DecodeNested(const TypeInfo& type, void* self, const nlohmann::json& fields);
}  // namespace detail

}  // namespace engine
