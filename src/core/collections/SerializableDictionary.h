#pragma once
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/StateWriter.h"

namespace Gravik {

// A dictionary the serializer stores as two parallel lists, {"keys": [...], "values": [...]}.
// The lists are refreshed from the entries before each store and turned back into entries after
// each load; between those they are only a cache.
template <typename TKey, typename TValue>
class SerializableDictionary : public std::unordered_map<TKey, TValue> {
public:
    using std::unordered_map<TKey, TValue>::unordered_map;

    // Before storing: the lists become the entries in walking order.
    void OnBeforeEncode() const {
        keys.clear();
        values.clear();
        keys.reserve(this->size());
        values.reserve(this->size());
        for (const auto& [key, value] : *this) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    // After loading: the entries become the pairs of the lists. Lists of unequal length add the
    // pairs present in both; a key stored twice keeps its first value. Both are logged.
    void OnAfterDecode() {
        this->clear();
        if (keys.size() != values.size())
            engine::Log::Error(engine::Format(
                "there are {0} keys and {1} values after deserialization. Make sure that both key and value "
                "types are serializable.",
                keys.size(), values.size()));
        size_t count = std::min(keys.size(), values.size());
        for (size_t i = 0; i < count; ++i) {
            if (!this->emplace(keys[i], values[i]).second)
                engine::Log::Error(
                    engine::Format("the key at position {0} is stored more than once after deserialization; "
                                   "its first value is kept",
                                   i));
        }
    }

private:
    template <typename, typename>
    friend struct engine::Codec;

    // Refreshed by the const store step, hence mutable.
    mutable std::vector<TKey> keys;
    mutable std::vector<TValue> values;
};

}  // namespace Gravik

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

// The state hash sees the entries in key order, as it sees any hash table's, not the lists, which
// follow the table's own order.
template <typename TKey, typename TValue>
struct engine::StateOf<Gravik::SerializableDictionary<TKey, TValue>>
    : engine::StateOf<std::unordered_map<TKey, TValue>> {};
