#include "engine/reflect/FieldWalker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/DecodeError.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {
namespace {

// The walk in progress: its report and the path of the field being decoded, which nested records
// extend as they go.
struct Walk {
    FieldReport* report;
    std::string path;
};
thread_local Walk* current = nullptr;

class WalkScope {
public:
    WalkScope(FieldReport& report, std::string path) : walk_{&report, std::move(path)}, outer_(current) {
        current = &walk_;
    }
    ~WalkScope() { current = outer_; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

private:
    Walk walk_;
    Walk* outer_;
};

std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

void ReportUnknownKeys(const TypeInfo& type, const nlohmann::json& fields, const std::string& path,
                       std::initializer_list<std::string_view> reserved) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        if (type.FindField(key)) continue;
        if (current)
            current->report->UnknownKey(path, key, type);
        else
            Log::Warning(Format("REFLECT: {0}: {1} has no field '{2}'", Join(path, key), type.Name(), key));
    }
}

}  // namespace

void FieldReport::Error(const std::string& path, const std::string& message) {
    ++errors_;
    Log::Error(path.empty() ? Format("{0}: {1}", source_, message)
                            : Format("{0}: {1}: {2}", source_, path, message));
}

void FieldReport::UnknownKey(const std::string& path, std::string_view key, const TypeInfo& type) {
    const std::string where = Join(path, key);
    if (!warned_.insert(where).second) return;
    Log::Warning(Format("{0}: {1}: {2} has no field '{3}'", source_, where, type.Name(), key));
}

int ReadFields(const TypeInfo& type, void* self, const nlohmann::json& fields, const std::string& path,
               FieldReport& report, std::initializer_list<std::string_view> reserved) {
    if (!fields.is_object()) {
        report.Error(path, Format("expected an object of fields for {0}, found {1}", type.Name(),
                                  detail::JsonTypeName(fields)));
        return 1;
    }
    int failures = 0;
    WalkScope scope(report, path);
    type.ForEachField([&](const FieldInfo& f) {
        auto it = fields.find(f.name);
        if (it == fields.end()) return;
        const std::string fieldPath = Join(path, f.name);
        if (!f.serialized || !f.decode) {
            ++failures;
            report.Error(fieldPath, Format("{0} can't be set from a file", f.name));
            return;
        }
        current->path = fieldPath;
        report.EnterField(fieldPath);
        try {
            f.decode(type.Upcast(self, *f.owner), *it);
        } catch (const DecodeError& e) {
            ++failures;
            report.Error("", e.Within(fieldPath).what());
        } catch (const std::exception& e) {
            ++failures;
            report.Error(fieldPath, e.what());
        }
    });
    current->path = path;
    ReportUnknownKeys(type, fields, path, reserved);
    return failures;
}

namespace detail {

void DecodeNested(const TypeInfo& type, void* self, const nlohmann::json& fields) {
    const std::string outer = current ? current->path : std::string();
    type.ForEachField([&](const FieldInfo& f) {
        if (!f.serialized || !f.decode) return;
        auto it = fields.find(f.name);
        if (it == fields.end()) return;
        if (current) current->path = Join(outer, f.name);
        try {
            f.decode(type.Upcast(self, *f.owner), *it);
        } catch (const DecodeError& err) {
            if (current) current->path = outer;
            throw err.Within(f.name);
        }
    });
    if (current) current->path = outer;
    ReportUnknownKeys(type, fields, outer, {});
}

}  // namespace detail
}  // namespace engine
