#pragma once
// The stored form of SerializableDictionary, for the .cpp files that register fields of it.
#include <nlohmann/json.hpp>

#include <vector>

#include "core/collections/SerializableDictionary.h"
#include "engine/reflect/Codec.h"

template <typename TKey, typename TValue>
struct engine::Codec<Gravik::SerializableDictionary<TKey, TValue>> {
    using Dictionary = Gravik::SerializableDictionary<TKey, TValue>;

    static nlohmann::json Encode(const Dictionary& d) {
        d.OnBeforeEncode();
        return nlohmann::json{{"keys", Codec<std::vector<TKey>>::Encode(d.keys)},
                              {"values", Codec<std::vector<TValue>>::Encode(d.values)}};
    }

    // Absent lists read as empty; a list of the wrong type throws DecodeError naming it.
    static void Decode(const nlohmann::json& j, Dictionary& d) {
        if (!j.is_object()) detail::ThrowWrongType("an object", j);
        std::vector<TKey> keys;
        std::vector<TValue> values;
        ReadList(j, "keys", keys);
        ReadList(j, "values", values);
        d.keys = std::move(keys);
        d.values = std::move(values);
        d.OnAfterDecode();
    }

private:
    template <typename List>
    static void ReadList(const nlohmann::json& j, const char* name, List& list) {
        auto it = j.find(name);
        if (it == j.end()) return;
        try {
            Codec<List>::Decode(*it, list);
        } catch (const DecodeError& err) {
            throw err.Within(name);
        }
    }
};
