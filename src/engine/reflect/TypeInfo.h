#pragma once
#include <nlohmann/json_fwd.hpp>

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/base/Enum.h"

namespace engine {

class StateWriter;
class TypeInfo;

// A field or property reachable by name. Accessors take a pointer to the owning type's object
// (TypeInfo's by-name helpers do the casting from a derived type).
struct FieldInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* owner = nullptr;
    bool isProperty = false;  // accessor pair rather than a data member
    bool isPublic = true;
    bool serialized = true;  // part of saving, scene files and copies
    bool required = false;   // a file that leaves it out is at fault ("missing")
    // Part of the state hash and dump (when serialized). Off for what only drawing or the wall
    // clock decides (TypeBuilder::NotHashed).
    bool hashed = true;

    std::function<std::any(const void*)> get;
    std::function<void(void*, const std::any&)> set;  // throws std::bad_any_cast on a wrong type
    std::function<nlohmann::json(const void*)> encode;
    std::function<void(void*, const nlohmann::json&)> decode;  // throws DecodeError
    // From an original to its copy (member fields only; properties copy through encode and
    // decode). Throws DecodeError.
    std::function<void(const void* from, void* to)> copy;
    // The value as the state hash sees it (StateOf).
    std::function<void(const void*, StateWriter&)> writeState;

    bool CanRead() const { return static_cast<bool>(get); }
    bool CanWrite() const { return static_cast<bool>(set); }
};

struct MethodInfo {
    std::string name;
    const TypeInfo* owner = nullptr;
    bool isPublic = true;
    size_t arity = 0;
    std::vector<std::type_index> parameters;  // decayed argument types, in order
    // Arguments by value; the result is empty for void methods. Throws std::bad_any_cast on a wrong
    // argument type and std::invalid_argument on a wrong count.
    std::function<std::any(void*, std::span<const std::any>)> invoke;
};

struct EnumEntry {
    std::string name;
    int64_t value;
};

class TypeInfo {
public:
    GRAVIK_NESTED_ENUM(Kind, int, (Class, 0), (Interface, 1), (Enum, 2));

    TypeInfo(std::string name, std::type_index id, Kind kind)
        : name_(std::move(name)), id_(id), kind_(kind) {}

    // The registered name, namespaces joined with '.' ("PuzzleMachine.Timer").
    const std::string& Name() const { return name_; }
    // The part after the last '.'.
    std::string_view ShortName() const;
    std::type_index Id() const { return id_; }
    Kind GetKind() const { return kind_; }
    bool IsEnum() const { return kind_ == Kind::Enum; }
    bool IsInterface() const { return kind_ == Kind::Interface; }

    const TypeInfo* Base() const { return base_; }
    const std::vector<const TypeInfo*>& Interfaces() const { return interfaceList_; }
    // This type, one of its bases, or an interface of any of them.
    bool IsA(const TypeInfo& other) const;
    template <typename T>
    bool IsA() const;

    // Objects of this type: a new instance (nullptr when the type is abstract), and a pointer to
    // one of its bases or interfaces (nullptr when `target` is none of them).
    bool CanCreate() const { return static_cast<bool>(create_); }
    void* CreateRaw() const { return create_ ? create_() : nullptr; }
    void DestroyRaw(void* self) const {
        if (destroy_) destroy_(self);
    }
    void* Upcast(void* self, const TypeInfo& target) const;
    const void* Upcast(const void* self, const TypeInfo& target) const {
        return Upcast(const_cast<void*>(self), target);
    }
    // A new instance owned as `T` (a base or interface this type derives from), or none.
    template <typename T>
    std::unique_ptr<T> Create() const;

    // Own members in declaration order; the lookups walk the base chain (derived first).
    const std::vector<FieldInfo>& OwnFields() const { return fields_; }
    const std::vector<MethodInfo>& OwnMethods() const { return methods_; }
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    // Every field, bases first, in declaration order.
    void ForEachField(const std::function<void(const FieldInfo&)>& visit) const;
    // The same list, gathered once per registration change, for walks that run per object.
    const std::vector<const FieldInfo*>& AllFields() const;

    // By-name access on an object of this type (`self` points at this type, not at a base).
    // Get and Set return false (Get: empty) when the member is missing or has no such accessor.
    std::any Get(const void* self, std::string_view field) const;
    bool Set(void* self, std::string_view field, const std::any& value) const;
    std::any Invoke(void* self, std::string_view method, std::span<const std::any> args = {}) const;

    // The serialized fields of `self` as one JSON object, and back. Decode reads the keys present
    // and leaves the other fields as they are; it throws DecodeError naming the field at fault.
    nlohmann::json Encode(const void* self) const;
    void Decode(void* self, const nlohmann::json& value) const;
    // Copies the serialized fields from one object of this type to another.
    void CopyFields(const void* from, void* to) const;
    // The type's own check of an object whose fields were just read from a file (TypeBuilder::
    // Check); throws DecodeError naming the field at fault. Nothing for most types.
    void CheckRead(const void* self) const {
        if (check_) check_(self);
    }
    // The serialized, hashed fields of `self` as one object of the state stream, in field order.
    void WriteState(const void* self, StateWriter& out) const;

    // Enums: entries in declaration order.
    const std::vector<EnumEntry>& Entries() const { return entries_; }
    bool IsFlags() const { return flags_; }
    bool IsUnsigned() const { return unsigned_; }
    std::optional<int64_t> ParseName(std::string_view exactName) const;
    const std::string* NameOf(int64_t value) const;

private:
    template <typename T>
    friend class TypeBuilder;
    template <typename T>
    friend class EnumBuilder;
    friend class TypeRegistry;

    struct Parent {
        const TypeInfo* type;
        std::function<void*(void*)> cast;
    };

    const FieldInfo* FindFieldWithOwner(std::string_view name) const;

    std::string name_;
    std::type_index id_;
    Kind kind_;
    const TypeInfo* base_ = nullptr;
    std::vector<Parent> parents_;  // base first (when any), then interfaces
    std::vector<const TypeInfo*> interfaceList_;
    std::function<void*()> create_;
    std::function<void(void*)> destroy_;
    std::function<void(const void*)> check_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    std::vector<EnumEntry> entries_;
    mutable std::vector<const FieldInfo*> allFields_;
    mutable uint64_t allFieldsRevision_ = 0;
    bool flags_ = false;
    bool unsigned_ = false;
};

// The process-wide table of registered types. Registration happens from static initialisers, so
// the table is a function-local static and lookups work from the first one on.
class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index id);
    template <typename T>
    static const TypeInfo* Find() {
        // A registered type keeps its entry, so the first answer found stands.
        static std::atomic<const TypeInfo*> found{nullptr};
        const TypeInfo* info = found.load(std::memory_order_relaxed);
        if (!info) {
            info = Find(std::type_index(typeid(T)));
            found.store(info, std::memory_order_relaxed);
        }
        return info;
    }
    // The registered type of an object's dynamic type (needs a polymorphic T), walking nothing:
    // an unregistered most-derived type gives none.
    template <typename T>
    static const TypeInfo* OfObject(const T& object) {
        return Find(std::type_index(typeid(object)));
    }
    // Every registered type that IsA `base`, in registration order.
    static std::vector<const TypeInfo*> DerivedFrom(const TypeInfo& base);
    static std::vector<const TypeInfo*> All();

    // Used by TypeBuilder. A second registration of the same C++ type or name is a programming error.
    static TypeInfo& Add(std::string name, std::type_index id, TypeInfo::Kind kind);
    // Resolves a type that is referenced before its own registration ran (static init order).
    static TypeInfo& Placeholder(std::type_index id);
};

namespace detail {
// Bumped by every change to a registration, so lists gathered from the registrations (AllFields)
// know when to gather again. Registration runs on one thread, before the lookups.
inline uint64_t typeTableRevision = 1;
inline void TypeTableChanged() {
    ++typeTableRevision;
}
}  // namespace detail

template <typename T>
bool TypeInfo::IsA() const {
    const TypeInfo* other = TypeRegistry::Find<T>();
    return other && IsA(*other);
}

template <typename T>
std::unique_ptr<T> TypeInfo::Create() const {
    const TypeInfo* target = TypeRegistry::Find<T>();
    if (!target || !IsA(*target) || !CanCreate()) return nullptr;
    void* raw = CreateRaw();
    return std::unique_ptr<T>(static_cast<T*>(Upcast(raw, *target)));
}

}  // namespace engine
