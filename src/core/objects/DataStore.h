#pragma once
#include <functional>
#include <iterator>
#include <list>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/collections/Exceptions.h"
#include "core/objects/BaseSingleton.h"

namespace Gravik {

// A keyed table. The static operations reach the one shared store of the pair <K, V>; instances
// made with the constructor are private stores (a warehouse's inner stores).
//
// Every write raises IsDirty and nothing lowers it: from the first write on, each read of the key
// or value list builds a fresh list from the map, so a list handed out is never changed by the
// store afterwards. Warehouses rely on the flag staying up to see changes in their inner stores.
// Keys and values enumerate in the order their keys were first added.
namespace store_detail {
// The stores' searches over their value lists.
template <typename V, typename Predicate>
V FindOneValue(const std::vector<V>& values, const Predicate& predicate) {
    for (const auto& value : values)
        if (predicate(value)) return value;
    throw InvalidOperationException("No value matches the predicate.");
}

template <typename V, typename Predicate>
std::vector<V> FindManyValues(const std::vector<V>& values, const Predicate& predicate) {
    std::vector<V> found;
    for (const auto& value : values)
        if (predicate(value)) found.push_back(value);
    return found;
}
}  // namespace store_detail

template <typename K, typename V>
class DataStore : public BaseSingleton<DataStore<K, V>> {
public:
    using Predicate = std::function<bool(const V&)>;

    DataStore() = default;

    bool IsDirty() const { return isDirty_; }

    static std::vector<K> Keys() { return Shared().GetKeys(); }
    static std::vector<V> Values() { return Shared().GetValues(); }
    static int Count() { return Shared().GetCount(); }
    static void Set(const K& key, V value) { Shared().SetData(key, std::move(value)); }
    static void Unset(const K& key) { Shared().UnsetData(key); }
    static V Get(const K& key) { return Shared().GetData(key); }
    static bool Has(const K& key) { return Shared().HasKey(key); }
    static void Clear() { Shared().ClearData(); }
    static V FindOne(const Predicate& predicate) { return Shared().FindOneData(predicate); }
    static std::vector<V> FindMany(const Predicate& predicate) { return Shared().FindManyData(predicate); }

    std::vector<K> GetKeys() {
        if (isDirty_) {
            keys_.clear();
            keys_.reserve(entries_.size());
            for (const auto& entry : entries_) keys_.push_back(entry.first);
        }
        return keys_;
    }

    std::vector<V> GetValues() {
        if (isDirty_) {
            values_.clear();
            values_.reserve(entries_.size());
            for (const auto& entry : entries_) values_.push_back(entry.second);
        }
        return values_;
    }

    int GetCount() { return static_cast<int>(GetValues().size()); }

    void SetData(const K& key, V value) {
        RejectNull(key);
        isDirty_ = true;
        auto found = index_.find(key);
        if (found != index_.end()) {
            found->second->second = std::move(value);
            return;
        }
        if (spareEntries_.empty()) {
            entries_.emplace_back(key, std::move(value));
        } else {
            entries_.splice(entries_.end(), spareEntries_, spareEntries_.begin());
            entries_.back() = {key, std::move(value)};
        }
        const auto entry = std::prev(entries_.end());
        if (spareIndex_.empty()) {
            index_.emplace(key, entry);
        } else {
            auto node = std::move(spareIndex_.back());
            spareIndex_.pop_back();
            node.key() = key;
            node.mapped() = entry;
            index_.insert(std::move(node));
        }
    }

    // A removed key's list and index entries are kept for the next new key: a key set and unset
    // again and again (an entity's parts registered as they wake and gone as they sleep)
    // allocates nothing once the store has held as many keys at once.
    void UnsetData(const K& key) {
        RejectNull(key);
        isDirty_ = true;
        auto found = index_.find(key);
        if (found == index_.end()) return;
        found->second->second = V{};
        spareEntries_.splice(spareEntries_.end(), entries_, found->second);
        spareIndex_.push_back(index_.extract(found));
    }

    V GetData(const K& key) const {
        RejectNull(key);
        auto found = index_.find(key);
        return found == index_.end() ? V{} : found->second->second;
    }

    bool HasKey(const K& key) const {
        RejectNull(key);
        return index_.count(key) != 0;
    }

    void ClearData() {
        isDirty_ = true;
        entries_.clear();
        index_.clear();
        spareEntries_.clear();
        spareIndex_.clear();
    }

    V FindOneData(const Predicate& predicate) { return store_detail::FindOneValue(GetValues(), predicate); }
    std::vector<V> FindManyData(const Predicate& predicate) {
        return store_detail::FindManyValues(GetValues(), predicate);
    }

private:
    static DataStore& Shared() { return BaseSingleton<DataStore>::Instance(); }

    static void RejectNull(const K& key) {
        if constexpr (std::is_pointer_v<K>) {
            if (key == nullptr) throw std::invalid_argument("A store key must not be null.");
        } else {
            (void)key;
        }
    }

    using Entries = std::list<std::pair<K, V>>;

    using Index = std::unordered_map<K, typename Entries::iterator>;

    bool isDirty_ = false;
    Entries entries_;
    Index index_;
    Entries spareEntries_;
    std::vector<typename Index::node_type> spareIndex_;
    std::vector<K> keys_;
    std::vector<V> values_;
};

}  // namespace Gravik
