/*
 * Reads a JSON object into a registered type field by field, either tolerantly (ReadFields reports
 * a failed field and goes on) or strictly (DecodeNested throws at the first). ReadFields opens a
 * walk and pushes a step for the field being decoded; nested records and list elements push theirs
 * on top, so unknown keys and left-out entries are reported at their full path. The walk is
 * thread-local state, and steps are popped in the reverse of the order they were pushed. Errors
 * that are thrown gather their path while unwinding instead, through DecodeError::Within.
 */
#include "engine/reflect/FieldWalker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/DecodeError.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/WalkPath.h"

namespace engine {
namespace {

// One step below the walk's starting path: a field, a map entry or a list element.
struct Segment {
    GRAVIK_NESTED_ENUM(Kind, int32_t, (Field, 0), (Key, 1), (Index, 2));
    Kind kind = Kind::Field;
    // A view, not a copy: the text has to outlive the step.
    std::string_view key;
    size_t index = 0;
};

// The walk in progress: its report, the path it began at and the steps nested records and lists
// have taken since. The path text is only built when a line needs it.
struct Walk {
    FieldReport* report;
    const std::string* base;
    std::vector<Segment> steps;

    // From an empty base, the steps layers, 0, states, 2 give "layers[0].states[2]"; a map key is
    // bracketed like an index.
    std::string Path() const {
        std::string path = *base;
        for (const Segment& s : steps) {
            if (s.kind == Segment::Kind::Field)
                path = JoinFieldPath(path, s.key);
            else
                path += "[" +
                        (s.kind == Segment::Kind::Index ? std::to_string(s.index) : std::string(s.key)) + "]";
        }
        return path;
    }
};
// The innermost walk on this thread, null when there is none. WalkScope puts the outer one back,
// so a ReadFields begun during a decode uses its own report.
thread_local Walk* current = nullptr;

class WalkScope {
public:
    WalkScope(FieldReport& report, const std::string& path) : walk_{&report, &path, {}}, outer_(current) {
        current = &walk_;
        ++detail::walksInProgress;
    }
    ~WalkScope() {
        current = outer_;
        --detail::walksInProgress;
    }
    // A copy's destructor would restore current and lower the count a second time.
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

private:
    Walk walk_;
    Walk* outer_;
};

// A field of a nested record, named to the walk in progress while it decodes.
class FieldStep {
public:
    // Remembers whether it pushed, so the destructor pops exactly its own step even when no walk
    // was in progress.
    explicit FieldStep(std::string_view name) : pushed_(detail::walksInProgress > 0) {
        if (pushed_) current->steps.push_back({Segment::Kind::Field, name});
    }
    ~FieldStep() {
        if (pushed_) current->steps.pop_back();
    }
    FieldStep(const FieldStep&) = delete;
    FieldStep& operator=(const FieldStep&) = delete;

private:
    bool pushed_;
};

// Called once the record's own field steps are popped, so current->Path() is the place of the
// record itself.
void ReportUnknownKeys(const TypeInfo& type, const nlohmann::json& fields,
                       std::initializer_list<std::string_view> reserved) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        if (type.FindField(key)) continue;
        if (current)
            current->report->UnknownKey(current->Path(), key, type);
        else
            Log::Warning(Format("REFLECT: {0}: {1} has no field '{0}'", key, type.Name()));
    }
}

}  // namespace

std::string JoinFieldPath(std::string_view path, std::string_view key) {
    if (path.empty()) return std::string(key);
    if (key.empty()) return std::string(path);
    std::string out(path);
    // front() needs a key that is not empty, which the test above ensures.
    if (key.front() != '[') out += '.';
    out += key;
    return out;
}

void FieldReport::Error(const std::string& path, const std::string& message) {
    ++errors_;
    std::string line =
        path.empty() ? Format("{0}: {1}", source_, message) : Format("{0}: {1}: {2}", source_, path, message);
    if (!consequence_.empty()) line += "; " + consequence_;
    Emit(LogType::Error, line);
}

void FieldReport::LeftOut(const std::string& path, const std::string& message) {
    ++errors_;
    Emit(LogType::Error, Format("{0}: {1}: {2}; the entry is left out", source_, path, message));
}

void FieldReport::Emit(LogType type, const std::string& line) {
    Log::Write(type, line, context_);
}

void FieldReport::UnknownKey(const std::string& path, std::string_view key, const TypeInfo& type) {
    const std::string where = JoinFieldPath(path, key);
    // Keyed by the full path, so the same stray key in layers[0] and layers[1] warns once for
    // each.
    if (!warned_.insert(where).second) return;
    Emit(LogType::Warning, Format("{0}: {1}: {2} has no field '{3}'", source_, where, type.Name(), key));
}

// The result also counts one for a value that is not an object, and one for a failed CheckRead.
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
        if (it == fields.end()) {
            if (f.required) {
                ++failures;
                report.Error(JoinFieldPath(path, f.name), "missing");
            }
            return;
        }
        const std::string fieldPath = JoinFieldPath(path, f.name);
        if (!f.serialized || !f.decode) {
            ++failures;
            report.Error(fieldPath, Format("{0} can't be set from a file", f.name));
            return;
        }
        report.EnterField(fieldPath);
        try {
            // Unwinding pops this step before a handler below runs, so the handlers build on
            // fieldPath, not on the walk's path.
            FieldStep step(f.name);
            f.decode(type.Upcast(self, *f.owner), *it);
        } catch (const DecodeError& e) {
            ++failures;
            // what() already starts with the full path; passing fieldPath as well would print it
            // twice.
            report.Error("", e.Within(fieldPath).what());
        } catch (const std::exception& e) {
            ++failures;
            report.Error(fieldPath, e.what());
        }
    });
    ReportUnknownKeys(type, fields, reserved);
    // CheckRead may compare fields with each other, so it is skipped when one of them failed or is
    // missing.
    if (failures == 0) {
        try {
            type.CheckRead(self);
        } catch (const DecodeError& e) {
            ++failures;
            report.Error(JoinFieldPath(path, e.Path()), e.Message());
        }
    }
    return failures;
}

namespace detail {

// Expects fields to be an object already. A throw leaves the fields decoded so far in self, and
// skips both the unknown keys and CheckRead.
void DecodeNested(const TypeInfo& type, void* self, const nlohmann::json& fields) {
    type.ForEachField([&](const FieldInfo& f) {
        if (!f.serialized || !f.decode) return;
        auto it = fields.find(f.name);
        if (it == fields.end()) {
            if (f.required) throw DecodeError("missing", f.name);
            return;
        }
        // Only a DecodeError gains this field's name on its way out; other exceptions pass through
        // unchanged, up to the handler in ReadFields.
        try {
            FieldStep step(f.name);
            f.decode(type.Upcast(self, *f.owner), *it);
        } catch (const DecodeError& err) {
            throw err.Within(f.name);
        }
    });
    ReportUnknownKeys(type, fields, {});
    type.CheckRead(self);
}

// Needs a walk in progress, as current is not tested here; each Push is matched by one Pop.
void WalkElement::Push(size_t index) {
    current->steps.push_back({Segment::Kind::Index, {}, index});
}

void WalkElement::Push(std::string_view key) {
    current->steps.push_back({Segment::Kind::Key, key});
}

void WalkElement::Pop() {
    current->steps.pop_back();
}

// False means nothing was reported and the caller still has the error to deal with. The error's
// path continues the steps now on the walk: at layers[0], "speed" becomes "layers[0].speed".
// Errors() goes up, but the count ReadFields returns does not.
bool ReportLeftOut(const DecodeError& error) {
    if (!current || current->report->Strict()) return false;
    current->report->LeftOut(JoinFieldPath(current->Path(), error.Path()), error.Message());
    return true;
}

}  // namespace detail
}  // namespace engine
