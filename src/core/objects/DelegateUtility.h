#pragma once
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "core/values/TypeName.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Handle.h"

namespace Gravik {

// Getters and setters bound to a property known only by its name, through the type registry. The
// property is looked up among the public registered properties of the static type TTarget and its
// bases; its accessors may be of any visibility. A failed binding never fails the caller: it gets a
// shared fallback that reads the zero value or writes nothing.
struct DelegateUtility {
    template <typename TPropType>
    using Getter = std::function<TPropType()>;
    template <typename TPropType>
    using Setter = std::function<void(TPropType)>;

    template <typename TTarget, typename TPropType>
    static Getter<TPropType> GetGetterDelegate(TTarget* target, std::string_view property) {
        const engine::FieldInfo* field = Lookup<TTarget, TPropType>(target, property);
        if (!field) return &Fallbacks<TTarget, TPropType>::MissingPropertyGet;
        if (!field->CanRead()) {
            ReportFailure<TTarget>("Getter for '{0}' not found in type '{1}'", property);
            return &Fallbacks<TTarget, TPropType>::MissingAccessorGet;
        }
        Binding<TTarget> bound(target, *field);
        return [bound, field]() -> TPropType {
            const void* self = bound.Self();
            return self ? std::any_cast<TPropType>(field->get(self)) : TPropType{};
        };
    }

    template <typename TTarget, typename TPropType>
    static Setter<TPropType> GetSetterDelegate(TTarget* target, std::string_view property) {
        const engine::FieldInfo* field = Lookup<TTarget, TPropType>(target, property);
        if (!field) return &Fallbacks<TTarget, TPropType>::MissingPropertySet;
        if (!field->CanWrite()) {
            ReportFailure<TTarget>("Setter for '{0}' not found in type '{1}'", property);
            return &Fallbacks<TTarget, TPropType>::MissingAccessorSet;
        }
        Binding<TTarget> bound(target, *field);
        return [bound, field](TPropType value) {
            if (void* self = bound.Self()) field->set(self, std::any(std::move(value)));
        };
    }

private:
    // Shared per pair of types, so repeated failures allocate nothing and give the same object.
    template <typename TTarget, typename TPropType>
    struct Fallbacks {
        static TPropType MissingPropertyGet() { return TPropType{}; }
        static TPropType MissingAccessorGet() { return TPropType{}; }
        static void MissingPropertySet(TPropType) {}
        static void MissingAccessorSet(TPropType) {}
    };

    // The target as the property's declaring type. An engine object is held by handle, so a
    // delegate that outlives its object reads zero and writes nothing instead of touching freed
    // memory.
    template <typename TTarget>
    class Binding {
    public:
        Binding(TTarget* target, const engine::FieldInfo& field)
            : self_(engine::TypeRegistry::Find<TTarget>()->Upcast(static_cast<void*>(target), *field.owner)) {
            if constexpr (std::is_base_of_v<engine::Object, TTarget>)
                handle_ = engine::Handle<TTarget>(target);
        }
        void* Self() const {
            if constexpr (std::is_base_of_v<engine::Object, TTarget>) {
                if (!handle_) return nullptr;
            }
            return self_;
        }

    private:
        void* self_;
        engine::Handle<TTarget> handle_;
    };

    template <typename TTarget>
    static void ReportFailure(std::string_view pattern, std::string_view property) {
        const std::string type = TypeName::Of<TTarget>();
        engine::Log::Info(engine::Format(pattern, property, type));
        engine::Log::Warning(engine::Format(
            "'{0}' of type '{1}' is not bound: it reads as zero and writes nothing.", property, type));
    }

    // The public property of that name, or nullptr after reporting why it cannot be bound.
    template <typename TTarget, typename TPropType>
    static const engine::FieldInfo* Lookup(TTarget* target, std::string_view property) {
        static_assert(std::is_class_v<TTarget>, "bind properties of class objects");
        const engine::FieldInfo* field = nullptr;
        for (const engine::TypeInfo* type = engine::TypeRegistry::Find<TTarget>(); type && !field;
             type = type->Base()) {
            for (const engine::FieldInfo& f : type->OwnFields()) {
                if (f.isProperty && f.isPublic && f.name == property) {
                    field = &f;
                    break;
                }
            }
        }
        if (!field) {
            ReportFailure<TTarget>("Property '{0}' not found in type '{1}'", property);
            return nullptr;
        }
        if (field->type != typeid(TPropType)) {
            const std::string type = TypeName::Of<TTarget>();
            engine::Log::Warning(
                engine::Format("Property '{0}' of type '{1}' does not hold a {2}; it is not bound.", property,
                               type, TypeName::Of<TPropType>()));
            return nullptr;
        }
        if (!target) {
            engine::Log::Warning(engine::Format("Property '{0}' of type '{1}' has no object to bind to.",
                                                property, TypeName::Of<TTarget>()));
            return nullptr;
        }
        return field;
    }
};

}  // namespace Gravik
