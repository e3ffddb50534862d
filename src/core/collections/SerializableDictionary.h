#pragma once
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/CodecFwd.h"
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

// How the dictionary is stored: defined in core/collections/SerializableDictionaryCodec.h, which
// a .cpp registering a field of this type includes (without it the registration does not compile).
template <typename TKey, typename TValue>
struct engine::Codec<Gravik::SerializableDictionary<TKey, TValue>>;

// The state hash sees the entries in key order, as it sees any hash table's, not the lists, which
// follow the table's own order.
template <typename TKey, typename TValue>
struct engine::StateOf<Gravik::SerializableDictionary<TKey, TValue>>
    : engine::StateOf<std::unordered_map<TKey, TValue>> {};
