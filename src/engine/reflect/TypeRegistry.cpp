/*
 * Keeps the process-wide table of reflected types and uses their descriptions to encode, decode,
 * copy and call objects known only by pointer and type. A type enters the table as a nameless
 * placeholder or by registration, which fills in an existing placeholder; lookups return named
 * types alone. Whole-object work runs over one flattened list of inherited and own fields, and an
 * accessor is handed a pointer first upcast to the class that owns the field. The detail functions
 * join this to JSON, where a "$type" key names the real class of a value held through a base.
 */
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/FieldWalker.h"
#include "engine/reflect/StateWriter.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {
namespace {

// Looks names up as they come (an animation curve's component, every frame) without making a
// string of each.
struct NameHash {
    using is_transparent = void;
    // Stored keys and looked-up views both come through this one overload, so equal text gives
    // equal hashes. The map also needs the transparent std::equal_to<> before find() accepts a
    // string_view.
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// The mutex covers all the other members. A placeholder sits in types and byId only; byName and
// order receive a type once Add names it, so All() does not list unnamed entries.
struct Table {
    std::deque<TypeInfo> types;  // stable addresses
    std::unordered_map<std::type_index, TypeInfo*> byId;
    std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName;
    std::vector<TypeInfo*> order;
    std::mutex mutex;
};

// The table is built on the first call, so registrations that run during static initialisation
// find it ready whatever order the source files start in.
Table& GetTable() {
    static Table table;
    return table;
}

}  // namespace

// The part after the last dot: "a.b.Cat" gives "Cat", and a name without a dot comes back whole.
// The view points into name_, so it must not outlive that string.
std::string_view TypeInfo::ShortName() const {
    auto dot = name_.rfind('.');
    return dot == std::string::npos ? std::string_view(name_) : std::string_view(name_).substr(dot + 1);
}

// A type counts as its own kind, and the search covers all parents, not just the base_ chain that
// field lookup follows. Identity is by address, which works because the table holds one TypeInfo
// per type id.
bool TypeInfo::IsA(const TypeInfo& other) const {
    if (this == &other) return true;
    for (const auto& parent : parents_)
        if (parent.type->IsA(other)) return true;
    return false;
}

// Follows the first parent that leads to the target and lets each step's cast adjust the address,
// since a second base usually lies at an offset inside the object. With parents A and B and target
// B, A is passed over, B's cast moves the pointer, and the recursion ends there. An unrelated
// target gives nullptr.
void* TypeInfo::Upcast(void* self, const TypeInfo& target) const {
    if (!self) return nullptr;
    if (this == &target) return self;
    for (const auto& parent : parents_) {
        if (parent.type->IsA(target)) return parent.type->Upcast(parent.cast(self), target);
    }
    return nullptr;
}

// Searches from this type up through its bases, so a field hides one of the same name further up.
// The result's owner tells callers which class to upcast to.
const FieldInfo* TypeInfo::FindFieldWithOwner(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& f : t->fields_)
            if (f.name == name) return &f;
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    return FindFieldWithOwner(name);
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& m : t->methods_)
            if (m.name == name) return &m;
    return nullptr;
}

// Rebuilds the cached list only when the table's revision has moved since the last build. The
// chain is gathered from this type upwards and read backwards, so for C : B : A the order is A's
// fields, then B's, then C's. A later rebuild changes the returned vector in place, so do not hold
// on to it across registrations.
const std::vector<const FieldInfo*>& TypeInfo::AllFields() const {
    if (allFieldsRevision_ != detail::typeTableRevision) {
        std::vector<const TypeInfo*> chain;
        for (const TypeInfo* t = this; t; t = t->base_) chain.push_back(t);
        allFields_.clear();
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            for (const auto& f : (*it)->fields_) allFields_.push_back(&f);
        allFieldsRevision_ = detail::typeTableRevision;
    }
    return allFields_;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& visit) const {
    for (const FieldInfo* f : AllFields()) visit(*f);
}

// An unknown field and one without a getter both give an empty std::any; Set answers false in the
// matching cases. Both upcast first because the accessor expects a pointer to the field's owner.
std::any TypeInfo::Get(const void* self, std::string_view field) const {
    const FieldInfo* f = FindField(field);
    if (!f || !f->get) return {};
    return f->get(Upcast(self, *f->owner));
}

bool TypeInfo::Set(void* self, std::string_view field, const std::any& value) const {
    const FieldInfo* f = FindField(field);
    if (!f || !f->set) return false;
    f->set(Upcast(self, *f->owner), value);
    return true;
}

// Unlike Get and Set, a missing name throws here, as an empty result could not be told from that
// of a method returning nothing.
std::any TypeInfo::Invoke(void* self, std::string_view method, std::span<const std::any> args) const {
    const MethodInfo* m = FindMethod(method);
    if (!m) throw std::invalid_argument("Method " + std::string(method) + " was not found in Type " + name_);
    return m->invoke(Upcast(self, *m->owner), args);
}

// Fields come base first, so when a derived class reuses a name its value replaces the inherited
// one under that key.
nlohmann::json TypeInfo::Encode(const void* self) const {
    nlohmann::json out = nlohmann::json::object();
    ForEachField([&](const FieldInfo& f) {
        if (f.serialized && f.encode) out[f.name] = f.encode(Upcast(self, *f.owner));
    });
    return out;
}

void TypeInfo::Decode(void* self, const nlohmann::json& value) const {
    if (!value.is_object()) detail::ThrowWrongType("an object", value);
    detail::DecodeNested(*this, self, value);
}

// The copy travels through JSON, so it carries only fields that are serialized and have an
// encoder. Anything else in the target is not supplied by the source.
void TypeInfo::CopyFields(const void* from, void* to) const {
    Decode(to, Encode(from));
}

// Takes a narrower set than Encode: a field must also be marked hashed. Keys are written in
// AllFields order, so reordering declarations changes the output.
void TypeInfo::WriteState(const void* self, StateWriter& out) const {
    out.BeginObject();
    for (const FieldInfo* f : AllFields()) {
        if (!f->serialized || !f->hashed || !f->writeState) continue;
        out.Key(f->name);
        f->writeState(Upcast(self, *f->owner), out);
    }
    out.EndObject();
}

std::optional<int64_t> TypeInfo::ParseName(std::string_view exactName) const {
    for (const auto& e : entries_)
        if (e.name == exactName) return e.value;
    return std::nullopt;
}

// Where several entries share a value, the first one declared gives the name. The pointer refers
// into entries_.
const std::string* TypeInfo::NameOf(int64_t value) const {
    for (const auto& e : entries_)
        if (e.value == value) return &e.name;
    return nullptr;
}

// Lets a type be referred to before it is registered. Add later fills in this same object, so
// references handed out here stay good. The kind is provisional until then.
TypeInfo& TypeRegistry::Placeholder(std::type_index id) {
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    auto it = t.byId.find(id);
    if (it != t.byId.end()) return *it->second;
    TypeInfo& info = t.types.emplace_back(std::string(), id, TypeInfo::Kind::Class);
    t.byId.emplace(id, &info);
    return info;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index id, TypeInfo::Kind kind) {
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    // Moves the revision on, so field lists cached by AllFields are rebuilt at their next use.
    detail::TypeTableChanged();
    auto it = t.byId.find(id);
    TypeInfo* info = it != t.byId.end() ? it->second : nullptr;
    // The first registration stands, of a type and of a name: a second type under a taken name
    // stays unregistered (what is built on it goes to a nameless placeholder no lookup finds).
    if (info && !GRAVIK_ASSERT(info->name_.empty(), "REFLECT: a type is registered twice")) return *info;
    if (!info) {
        info = &t.types.emplace_back(std::string(), id, kind);
        t.byId.emplace(id, info);
    }
    if (!GRAVIK_ASSERT(!t.byName.contains(name), "REFLECT: two types are registered under one name"))
        return *info;
    // The name is copied here before the map insertion below moves from it. The kind is set again
    // because a placeholder was created as a Class.
    info->name_ = name;
    info->kind_ = kind;
    t.byName.emplace(std::move(name), info);
    t.order.push_back(info);
    return *info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index id) {
    // Most lookups ask for an object's dynamic type, per object of a copy or a query. A type_info's
    // name has one address, so a per-thread table on that address answers them without the lock
    // or hashing the name. Only registered types go in: a placeholder may be named later.
    thread_local std::unordered_map<const char*, const TypeInfo*> known;
    if (auto hit = known.find(id.name()); hit != known.end()) return hit->second;
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    auto it = t.byId.find(id);
    if (it == t.byId.end() || it->second->Name().empty()) return nullptr;
    known.emplace(id.name(), it->second);
    return it->second;
}

// Includes the base itself, as IsA holds for a type and itself. All() returns a copy and releases
// the lock first, so the walk over parents runs without it.
std::vector<const TypeInfo*> TypeRegistry::DerivedFrom(const TypeInfo& base) {
    std::vector<const TypeInfo*> out;
    for (const TypeInfo* info : All())
        if (info->IsA(base)) out.push_back(info);
    return out;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    return {t.order.begin(), t.order.end()};
}

namespace detail {

const char* JsonTypeName(const nlohmann::json& json) {
    switch (json.type()) {
        case nlohmann::json::value_t::null:
            return "nothing";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::string:
            return "a text";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::binary:
            return "bytes";
        case nlohmann::json::value_t::discarded:
            return "nothing";
    }
    return "something else";
}

void ThrowWrongType(const char* expected, const nlohmann::json& json) {
    throw DecodeError(std::string("expected ") + expected + ", found " + JsonTypeName(json));
}

// A number is taken without checking that an entry has that value, and needs no registered type.
// Text needs the type and must match an entry exactly: with an entry Depth of 3, both 3 and
// "Depth" give 3.
int64_t DecodeEnumValue(const TypeInfo* type, const nlohmann::json& json) {
    if (json.is_number_integer()) return json.get<int64_t>();
    if (json.is_number_unsigned()) {
        auto u = json.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) throw DecodeError("enum value is out of range");
        return static_cast<int64_t>(u);
    }
    if (json.is_string()) {
        if (!type)
            throw DecodeError("enum type is not registered, so '" + json.get<std::string>() +
                              "' cannot be read");
        if (auto v = type->ParseName(json.get_ref<const std::string&>())) return *v;
        throw DecodeError("'" + json.get<std::string>() + "' is not a value of " + type->Name());
    }
    ThrowWrongType("an enum value", json);
}

nlohmann::json EncodeRegistered(std::type_index id, const void* value) {
    const TypeInfo* type = TypeRegistry::Find(id);
    if (!type) throw DecodeError(std::string("type ") + id.name() + " is not registered");
    return type->Encode(value);
}

// False means nothing was written, which leaves an unregistered type or an enum for the caller to
// handle.
bool WriteRegisteredState(std::type_index id, const void* value, StateWriter& out) {
    const TypeInfo* type = TypeRegistry::Find(id);
    if (!type || type->IsEnum()) return false;
    type->WriteState(value, out);
    return true;
}

void DecodeRegistered(std::type_index id, const nlohmann::json& json, void* value) {
    const TypeInfo* type = TypeRegistry::Find(id);
    if (!type) throw DecodeError(std::string("type ") + id.name() + " is not registered");
    type->Decode(value, json);
}

// mostDerived must be the address of the whole object, not of its base part, because Encode
// upcasts from dynamicType.
nlohmann::json EncodePolymorphic(const TypeInfo& base, const TypeInfo* dynamicType, const void* mostDerived) {
    if (!dynamicType || !dynamicType->IsA(base))
        throw DecodeError("a value held as " + base.Name() + " is of a type that is not registered");
    nlohmann::json out = dynamicType->Encode(mostDerived);
    // Set after encoding, so the type's name wins over any field with the same key.
    out["$type"] = dynamicType->Name();
    return out;
}

// Creates the object that "$type" names and returns its base part, which may lie at another
// address than the object itself. madeType is set only on success and tells the caller the real
// class.
void* DecodePolymorphic(const TypeInfo& base, const nlohmann::json& json, const TypeInfo*& madeType) {
    if (!json.is_object()) ThrowWrongType("an object", json);
    auto name = json.find("$type");
    if (name == json.end()) throw DecodeError("missing: the type of the " + base.Name(), "$type");
    if (!name->is_string()) ThrowWrongType("a type name", *name);
    const TypeInfo* type = TypeRegistry::Find(name->get<std::string>());
    // The null test must come first, as the others read the type. Unknown, interface, unrelated
    // and uncreatable types all end in the same error.
    if (!type || type->IsInterface() || !type->IsA(base) || !type->CanCreate())
        throw DecodeError("'" + name->get<std::string>() + "' is no " + base.Name(), "$type");
    // Scene objects and components live in their world, never loose in a field: the scene layer
    // registers their root as "Object".
    if (const TypeInfo* object = TypeRegistry::Find("Object"); object && type->IsA(*object))
        throw DecodeError("'" + type->Name() + "' is a scene object, not a value a field can hold", "$type");
    // The input is const, so the key is removed from a copy; otherwise the decoder would meet
    // "$type" among the fields.
    nlohmann::json fields = json;
    fields.erase("$type");
    void* self = type->CreateRaw();
    try {
        type->Decode(self, fields);
    } catch (...) {
        // Nobody else holds the new object yet, so a failed decode must destroy it here, by its
        // original address rather than an upcast one.
        type->DestroyRaw(self);
        throw;
    }
    madeType = type;
    return type->Upcast(self, base);
}

}  // namespace detail
}  // namespace engine
