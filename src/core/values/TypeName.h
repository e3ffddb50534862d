#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/reflect/TypeInfo.h"

namespace Gravik {

// The full name of a type for logs and object names: its registered name (namespaces joined with
// '.'), else the compiler's name of an unregistered type.
struct TypeName {
    template <typename T>
    static std::string Of() {
        if (const engine::TypeInfo* info = engine::TypeRegistry::Find<T>()) return info->Name();
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        return status == 0 && demangled ? std::string(demangled.get()) : std::string(typeid(T).name());
    }
};

}  // namespace Gravik
