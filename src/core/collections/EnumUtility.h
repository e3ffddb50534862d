#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Format.h"
#include "engine/reflect/TypeInfo.h"

namespace Gravik {

// Typed access to a registered enum's names and values, read from the type registry.
struct EnumUtility {
    // Names in ascending order of their values compared as unsigned numbers (so a negative value
    // comes last); names sharing a value keep their declaration order.
    template <typename T>
    static std::vector<std::string> GetNames() {
        std::vector<std::string> names;
        for (const engine::EnumEntry* e : SortedEntries<T>()) names.push_back(e->name);
        return names;
    }

    template <typename T>
    static std::vector<T> GetValues() {
        std::vector<T> values;
        for (const engine::EnumEntry* e : SortedEntries<T>()) values.push_back(static_cast<T>(e->value));
        return values;
    }

    template <typename T>
    static int Count() {
        const engine::TypeInfo* type = Type<T>();
        return type ? static_cast<int>(type->Entries().size()) : 0;
    }

    // The first declared name with that value; none for a value the enum does not name.
    template <typename T>
    static std::optional<std::string> GetName(T value) {
        const engine::TypeInfo* type = Type<T>();
        if (!type) return std::nullopt;
        const std::string* name = type->NameOf(static_cast<int64_t>(value));
        return name ? std::optional<std::string>(*name) : std::nullopt;
    }

    // Exact, case-sensitive match; throws std::invalid_argument for a text that names no value.
    template <typename T>
    static T Parse(std::string_view str) {
        T result{};
        if (!TryParse<T>(str, result)) {
            const engine::TypeInfo* type = Type<T>();
            throw std::invalid_argument(
                engine::Format("Requested value '{0}' was not found in {1}", str,
                               type ? type->Name() : std::string("an unregistered enum")));
        }
        return result;
    }

    template <typename T>
    static bool TryParse(std::string_view str, T& result) {
        const engine::TypeInfo* type = Type<T>();
        if (!type) return false;
        std::optional<int64_t> value = type->ParseName(str);
        if (!value) return false;
        result = static_cast<T>(*value);
        return true;
    }

    // The value with the largest integer; the value 0 for an empty list.
    template <typename T>
    static T Max(const std::vector<T>& values) {
        static_assert(std::is_enum_v<T>);
        if (values.empty()) return static_cast<T>(0);
        return *std::max_element(values.begin(), values.end(), [](T a, T b) {
            using U = std::underlying_type_t<T>;
            return static_cast<U>(a) < static_cast<U>(b);
        });
    }

private:
    template <typename T>
    static const engine::TypeInfo* Type() {
        static_assert(std::is_enum_v<T>, "EnumUtility works on enums");
        const engine::TypeInfo* type = engine::TypeRegistry::Find<T>();
        const bool registered = type && type->IsEnum();
        return GRAVIK_ASSERT(registered, "CORE: EnumUtility of an enum that is not registered") ? type
                                                                                                : nullptr;
    }

    template <typename T>
    static std::vector<const engine::EnumEntry*> SortedEntries() {
        std::vector<const engine::EnumEntry*> entries;
        const engine::TypeInfo* type = Type<T>();
        if (!type) return entries;
        for (const auto& e : type->Entries()) entries.push_back(&e);
        using U = std::make_unsigned_t<std::underlying_type_t<T>>;
        std::stable_sort(entries.begin(), entries.end(),
                         [](const engine::EnumEntry* a, const engine::EnumEntry* b) {
                             return static_cast<U>(a->value) < static_cast<U>(b->value);
                         });
        return entries;
    }
};

}  // namespace Gravik
