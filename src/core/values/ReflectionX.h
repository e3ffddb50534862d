#pragma once
#include <any>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/reflect/TypeInfo.h"

namespace Gravik {

// Members of an object by name, public or not, through the type registry. The object's own
// registered type is used (its dynamic type for polymorphic classes, else the static one).
//
// Errors: a null object throws std::invalid_argument naming "obj"; a member that is not found
// throws std::out_of_range ("Field {0} was not found in Type {1}", likewise "Property" and
// "Method"); a value of the wrong type throws std::bad_any_cast.
struct ReflectionX {
    // A data member of the object's class or, failing that, of each base class in turn.
    template <typename T, typename O>
    static T GetPrivateFieldValue(const O* obj, std::string_view propName) {
        return std::any_cast<T>(GetPrivateFieldValue(obj, propName));
    }
    template <typename O>
    static std::any GetPrivateFieldValue(const O* obj, std::string_view propName) {
        return GetField(Resolve(obj), propName);
    }
    template <typename O>
    static void SetPrivateFieldValue(O* obj, std::string_view propName, const std::any& val) {
        SetField(Resolve(obj), propName, val);
    }

    // A property declared by the object's class, or a public one it inherits.
    template <typename T, typename O>
    static T GetPrivatePropertyValue(const O* obj, std::string_view propName) {
        return std::any_cast<T>(GetProperty(Resolve(obj), propName));
    }
    template <typename T, typename O>
    static void SetPrivatePropertyValue(O* obj, std::string_view propName, T val) {
        SetProperty(Resolve(obj), propName, std::any(std::move(val)));
    }

    // A non-public method of the object's class (or one it inherits); returns its result, empty
    // for a void method. Wrong argument counts throw std::invalid_argument.
    template <typename O>
    static std::any InvokePrivateMethod(O* obj, std::string_view methodName,
                                        std::span<const std::any> args = {}) {
        return Invoke(Resolve(obj), methodName, args);
    }

private:
    struct Target {
        const engine::TypeInfo* type;  // null when neither the object's class nor O is registered
        void* self;                    // points at an object of `type`
        const std::type_info& id;
    };

    template <typename O>
    static Target Resolve(const O* obj) {
        if (!obj) throw std::invalid_argument("Value cannot be null. (Parameter 'obj')");
        void* self = const_cast<std::remove_cv_t<O>*>(obj);
        if constexpr (std::is_polymorphic_v<O>) {
            if (const engine::TypeInfo* type = engine::TypeRegistry::OfObject(*obj))
                return {type, const_cast<void*>(dynamic_cast<const void*>(obj)), typeid(*obj)};
        }
        return {engine::TypeRegistry::Find<std::remove_cv_t<O>>(), self, typeid(O)};
    }

    static std::any GetField(const Target& target, std::string_view name);
    static void SetField(const Target& target, std::string_view name, const std::any& value);
    static std::any GetProperty(const Target& target, std::string_view name);
    static void SetProperty(const Target& target, std::string_view name, const std::any& value);
    static std::any Invoke(const Target& target, std::string_view name, std::span<const std::any> args);
};

}  // namespace Gravik
