#pragma once
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/base/Enum.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/FieldCopy.h"
#include "engine/reflect/ReflectFriend.h"
#include "engine/reflect/StateWriter.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

GRAVIK_ENUM(Access, int, (Public, 0), (Private, 1));

// Values with no cheaper copy: out through the codec and back in, under the reference context of
// the copy in progress.
template <typename T>
struct FieldCopy {
    static void Copy(const T& from, T& to) { Codec<T>::Decode(Codec<T>::Encode(from), to); }
};

namespace detail {
// Writes a registered class's hashed fields; false when the type is not registered.
bool WriteRegisteredState(std::type_index id, const void* value, StateWriter& out);
}  // namespace detail

// A class or record: its registered fields, else its codec's tree.
template <typename T, typename Enable>
struct StateOf {
    static void Write(StateWriter& w, const T& v) {
        if (!detail::WriteRegisteredState(typeid(T), &v, w)) w.Json(Codec<T>::Encode(v));
    }
};

template <>
struct StateOf<nlohmann::json> {
    static void Write(StateWriter& w, const nlohmann::json& v) { w.Json(v); }
};

// A record held by reference is written as its hashed fields, like a record held by value, so
// NotHashed holds inside it and the handles it holds are named by place, never by instance id;
// one in a polymorphic slot names its type first.
template <typename T>
struct StateOf<std::shared_ptr<T>> {
    static void Write(StateWriter& w, const std::shared_ptr<T>& v) {
        if (!v) {
            w.Null();
            return;
        }
        if constexpr (kHeldByBase<T>) {
            const TypeInfo* type = TypeRegistry::OfObject(*v);
            w.BeginObject();
            w.Key("$type");
            w.Text(type ? type->Name() : std::string("(unregistered)"));
            if (type) {
                w.Key("fields");
                type->WriteState(dynamic_cast<const void*>(v.get()), w);
            }
            w.EndObject();
        } else {
            StateOf<T>::Write(w, *v);
        }
    }
};

// Registers one C++ type's run-time description. Used through GRAVIK_REFLECT in the type's .cpp:
//
//   GRAVIK_REFLECT(Spawner, "Spawner") {
//       type.Base<engine::Behaviour>().Interface<IMachineAction>()
//           .Field("SpawnDelay", &Spawner::SpawnDelay)
//           .Property("IsActive", &Spawner::GetIsActive, &Spawner::SetIsActive);
//   }
//
// Every serialized field is part of the state hash unless NotHashed leaves it out.
//
// A class whose private members are registered declares GRAVIK_REFLECT_FRIEND.
template <typename T>
class TypeBuilder {
    static_assert(std::is_class_v<T>);

public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info_.create_ = [] { return static_cast<void*>(new T()); };
        }
        info_.destroy_ = [](void* p) { delete static_cast<T*>(p); };
    }
    // The registration is complete: lists gathered from it before are stale.
    ~TypeBuilder() { detail::TypeTableChanged(); }
    TypeBuilder(const TypeBuilder&) = delete;
    TypeBuilder& operator=(const TypeBuilder&) = delete;

    template <typename B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>, "not a base");
        TypeInfo& base = Registered<B>();
        info_.base_ = &base;
        info_.parents_.insert(info_.parents_.begin(),
                              {&base, [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }});
        return *this;
    }

    template <typename I>
    TypeBuilder& Interface() {
        static_assert(std::is_base_of_v<I, T>, "not an interface of this type");
        TypeInfo& iface = Registered<I>();
        info_.parents_.push_back(
            {&iface, [](void* p) -> void* { return static_cast<I*>(static_cast<T*>(p)); }});
        info_.interfaceList_.push_back(&iface);
        return *this;
    }

    // A data member. Unserialized fields are reachable by name but skipped by saves and copies.
    template <typename F>
    TypeBuilder& Field(std::string name, F T::*member, Access access = Access::Public,
                       bool serialized = true) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = typeid(F);
        f.owner = &info_;
        f.isPublic = access == Access::Public;
        f.serialized = serialized;
        f.get = [member](const void* self) -> std::any { return static_cast<const T*>(self)->*member; };
        f.set = [member](void* self, const std::any& v) {
            static_cast<T*>(self)->*member = std::any_cast<F>(v);
        };
        f.encode = [member](const void* self) {
            return Codec<F>::Encode(static_cast<const T*>(self)->*member);
        };
        f.decode = [member](void* self, const nlohmann::json& j) {
            Codec<F>::Decode(j, static_cast<T*>(self)->*member);
        };
        f.copy = [member](const void* from, void* to) {
            detail::CopyField(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member);
        };
        f.writeState = [member](const void* self, StateWriter& w) {
            StateOf<F>::Write(w, static_cast<const T*>(self)->*member);
        };
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    // What a record read from a file must satisfy beyond the types of its fields: `check(const T&)`
    // throws DecodeError naming the field at fault (DecodeError("must be above 0", "frameRate")).
    // The field walk runs it once the fields read, and reports a fault at the record's place.
    template <typename F>
    TypeBuilder& Check(F check) {
        info_.check_ = [check](const void* self) { check(*static_cast<const T*>(self)); };
        return *this;
    }

    // The field or property registered last must be present in every file that holds the type.
    TypeBuilder& Required() {
        if (!info_.fields_.empty()) info_.fields_.back().required = true;
        return *this;
    }

    TypeBuilder& NotSerialized(std::string name) {
        for (auto& f : info_.fields_)
            if (f.name == name) f.serialized = false;
        return *this;
    }

    // Leaves a field out of the state hash and dump: one that only drawing or the wall clock
    // decides, so that a run that draws and one that does not still hash the same.
    TypeBuilder& NotHashed(std::string name) {
        for (auto& f : info_.fields_)
            if (f.name == name) f.hashed = false;
        return *this;
    }

    // A property from accessors; either may be null. Properties are not serialized unless asked.
    template <typename G, typename S = std::nullptr_t>
    TypeBuilder& Property(std::string name, G getter, S setter = nullptr, Access access = Access::Public,
                          bool serialized = false) {
        using V = std::decay_t<std::invoke_result_t<G, const T&>>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = typeid(V);
        f.owner = &info_;
        f.isProperty = true;
        f.isPublic = access == Access::Public;
        f.serialized = serialized;
        if constexpr (!std::is_same_v<G, std::nullptr_t>) {
            f.get = [getter](const void* self) -> std::any {
                return std::invoke(getter, *static_cast<const T*>(self));
            };
            f.encode = [getter](const void* self) {
                return Codec<V>::Encode(std::invoke(getter, *static_cast<const T*>(self)));
            };
            f.writeState = [getter](const void* self, StateWriter& w) {
                StateOf<V>::Write(w, std::invoke(getter, *static_cast<const T*>(self)));
            };
        }
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            f.set = [setter](void* self, const std::any& v) {
                std::invoke(setter, *static_cast<T*>(self), std::any_cast<V>(v));
            };
            f.decode = [setter](void* self, const nlohmann::json& j) {
                V value{};
                Codec<V>::Decode(j, value);
                std::invoke(setter, *static_cast<T*>(self), std::move(value));
            };
        }
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    // A write-only property (a setter with no getter).
    template <typename V, typename S>
    TypeBuilder& WriteOnlyProperty(std::string name, S setter, Access access = Access::Public) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = typeid(V);
        f.owner = &info_;
        f.isProperty = true;
        f.isPublic = access == Access::Public;
        f.serialized = false;
        f.set = [setter](void* self, const std::any& v) {
            std::invoke(setter, *static_cast<T*>(self), std::any_cast<V>(v));
        };
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    // A member function taking its arguments by value.
    template <typename R, typename... Args>
    TypeBuilder& Method(std::string name, R (T::*fn)(Args...), Access access = Access::Public) {
        return AddMethod<R, Args...>(std::move(name), access,
                                     [fn](T& self, Args... args) -> R { return (self.*fn)(args...); });
    }
    template <typename R, typename... Args>
    TypeBuilder& Method(std::string name, R (T::*fn)(Args...) const, Access access = Access::Public) {
        return AddMethod<R, Args...>(std::move(name), access,
                                     [fn](T& self, Args... args) -> R { return (self.*fn)(args...); });
    }

private:
    template <typename U>
    static TypeInfo& Registered() {
        return TypeRegistry::Placeholder(typeid(U));
    }

    template <typename R, typename... Args, typename Fn>
    TypeBuilder& AddMethod(std::string name, Access access, Fn call) {
        MethodInfo m;
        m.name = std::move(name);
        m.owner = &info_;
        m.isPublic = access == Access::Public;
        m.arity = sizeof...(Args);
        m.parameters = {std::type_index(typeid(std::decay_t<Args>))...};
        m.invoke = [call](void* self, std::span<const std::any> args) -> std::any {
            if (args.size() != sizeof...(Args)) throw std::invalid_argument("wrong number of arguments");
            return Call<R, Args...>(call, *static_cast<T*>(self), args, std::index_sequence_for<Args...>{});
        };
        info_.methods_.push_back(std::move(m));
        return *this;
    }

    template <typename R, typename... Args, typename Fn, size_t... I>
    static std::any Call(const Fn& call, T& self, std::span<const std::any> args, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            call(self, std::any_cast<std::decay_t<Args>>(args[I])...);
            return {};
        } else {
            return call(self, std::any_cast<std::decay_t<Args>>(args[I])...);
        }
    }

    TypeInfo& info_;
};

// Registers an enum's names and values.
template <typename T>
class EnumBuilder {
public:
    explicit EnumBuilder(TypeInfo& info) : info_(info) {
        info_.unsigned_ = std::is_unsigned_v<std::underlying_type_t<T>>;
    }
    // The names of the declaration (GRAVIK_ENUM), in its order.
    EnumBuilder& Values() requires DeclaredEnum<T> {
        for (const auto& [name, value] : EnumEntries<T>())
            info_.entries_.push_back({name, static_cast<int64_t>(value)});
        return *this;
    }
    EnumBuilder& Flags() {
        info_.flags_ = true;
        return *this;
    }

private:
    TypeInfo& info_;
};

template <typename T>
using TypeBuilderFor = std::conditional_t<std::is_enum_v<T>, EnumBuilder<T>, TypeBuilder<T>>;

template <typename T>
bool RegisterType(const char* name, void (*build)(TypeBuilderFor<T>&)) {
    TypeInfo::Kind kind = std::is_enum_v<T> ? TypeInfo::Kind::Enum : TypeInfo::Kind::Class;
    TypeInfo& info = TypeRegistry::Add(name, typeid(T), kind);
    TypeBuilderFor<T> builder(info);
    build(builder);
    return true;
}

// Interfaces (abstract role classes) register with this so lookups by interface work.
template <typename T>
bool RegisterInterface(const char* name) {
    TypeRegistry::Add(name, typeid(T), TypeInfo::Kind::Interface);
    return true;
}

}  // namespace engine

#define GRAVIK_REFLECT_CONCAT_(a, b) a##b
#define GRAVIK_REFLECT_CONCAT(a, b) GRAVIK_REFLECT_CONCAT_(a, b)

// Registers `Type` under `Name`; the braces that follow build it through `type`.
#define GRAVIK_REFLECT(Type, Name)                                                            \
    template <>                                                                               \
    struct engine::Reflector<Type> {                                                          \
        static void Build(engine::TypeBuilderFor<Type>& type);                                \
    };                                                                                        \
    [[maybe_unused]] static const bool GRAVIK_REFLECT_CONCAT(gravikReflected_, __COUNTER__) = \
        engine::RegisterType<Type>(Name, &engine::Reflector<Type>::Build);                    \
    void engine::Reflector<Type>::Build([[maybe_unused]] engine::TypeBuilderFor<Type>& type)

#define GRAVIK_REFLECT_INTERFACE(Type, Name)                                                  \
    [[maybe_unused]] static const bool GRAVIK_REFLECT_CONCAT(gravikReflected_, __COUNTER__) = \
        engine::RegisterInterface<Type>(Name)
