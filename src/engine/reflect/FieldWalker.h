#pragma once
#include <nlohmann/json_fwd.hpp>

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Object;
class TypeInfo;
enum class LogType;

// What the field walk says about one source (a scene file, a template, a data asset, a platform
// format's file): a field that can't be read is an error with its path, a key that names no field
// warns once. Lines read "{source}: {path}: {message}", and "; {consequence}" after errors when the
// reader says what a fault costs.
class FieldReport {
public:
    explicit FieldReport(std::string source, const Object* context = nullptr)
        : source_(std::move(source)), context_(context) {}
    virtual ~FieldReport() = default;

    void Error(const std::string& path, const std::string& message);
    void UnknownKey(const std::string& path, std::string_view key, const TypeInfo& type);
    // Before each field is decoded, for readers that quote the field in their own errors.
    virtual void EnterField(const std::string& path) { (void)path; }
    // What the errors from here on cost ("the tree will not start"); empty says nothing more.
    void SetConsequence(std::string consequence) { consequence_ = std::move(consequence); }
    // An entry of a tolerant list or map that does not read, said as left out while the rest of
    // the file loads. A strict report (a reader that refuses the whole file at any fault) has no
    // entry left out: the entry's fault fails its list like any other.
    void LeftOut(const std::string& path, const std::string& message);
    void SetStrict(bool strict) { strict_ = strict; }
    bool Strict() const { return strict_; }

    const std::string& Source() const { return source_; }
    int Errors() const { return errors_; }

protected:
    // Where the lines go: the log, with the report's context object. A reader that must decide
    // what a fault costs before saying so may hold them back.
    virtual void Emit(LogType type, const std::string& line);

private:
    std::string source_;
    const Object* context_;
    std::string consequence_;
    bool strict_ = false;
    std::set<std::string> warned_;
    int errors_ = 0;
};

// The one walk over a registered type's serialized fields that every reader goes through. Decodes
// the keys of `fields` present among the fields of `type` into `self` (an object of `type`), in
// field order; a field that fails is reported and the others still load, and a required field
// that is absent is reported as missing. Keys in `reserved` are the reader's own. Nested records
// decoded meanwhile report their unknown keys here too, at their place ("layers[0].states[2]").
// Returns the number of fields that failed.
int ReadFields(const TypeInfo& type, void* self, const nlohmann::json& fields, const std::string& path,
               FieldReport& report, std::initializer_list<std::string_view> reserved = {});

// "a.b" joined with "c" or "[2]" (no point before an index); either may be empty.
std::string JoinFieldPath(std::string_view path, std::string_view key);

namespace detail {
// The walk of a nested record (TypeInfo::Decode): strict, so a field at fault (or a required one
// absent) throws DecodeError with its path; unknown keys go to the walk in progress, or to the log
// when there is none.
void DecodeNested(const TypeInfo& type, void* self, const nlohmann::json& fields);
}  // namespace detail

}  // namespace engine
