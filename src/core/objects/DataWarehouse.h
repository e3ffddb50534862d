/*
 * Stores values under a pair of keys by nesting one DataStore per first key inside an outer store,
 * and flattens them into lists on demand. The static calls forward to the member functions on the
 * shared instance, so both routes run the same code. Writes go through the outer store to an inner
 * one and leave the cached lists alone; GetKeys and GetValues bring those up to date when read,
 * and the count and the searches build on GetValues.
 */
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "core/collections/Exceptions.h"
#include "core/objects/BaseSingleton.h"
#include "core/objects/DataStore.h"

namespace Gravik {

// A two-level table: a first key leads to an inner DataStore<K1, V> owned by the warehouse. The
// static operations reach the shared warehouse of the triple; constructed instances are private.
//
// The warehouse learns of changes only through its inner stores' dirty flags (which never drop):
// once a read has seen one raised, every later read rebuilds its lists.
template <typename K0, typename K1, typename V>
class DataWarehouse : public BaseSingleton<DataWarehouse<K0, K1, V>> {
public:
    using Inner = DataStore<K1, V>;
    using Predicate = typename Inner::Predicate;

    DataWarehouse() = default;

    static std::vector<std::pair<K0, K1>> Keys() { return Shared().GetKeys(); }
    static std::vector<V> Values() { return Shared().GetValues(); }
    static int Count() { return Shared().GetCount(); }
    static void Set(const K0& key0, const K1& key1, V value) {
        Shared().SetData(key0, key1, std::move(value));
    }
    static void Unset(const K0& key0) { Shared().UnsetData(key0); }
    static void Unset(const K0& key0, const K1& key1) { Shared().UnsetData(key0, key1); }
    static Inner* Get(const K0& key0) { return Shared().GetData(key0); }
    static V Get(const K0& key0, const K1& key1) { return Shared().GetData(key0, key1); }
    static bool Has(const K0& key0) { return Shared().HasKey(key0); }
    static bool Has(const K0& key0, const K1& key1) { return Shared().HasKey(key0, key1); }
    static void Clear() { Shared().ClearData(); }
    static void Clear(const K0& key0) { Shared().ClearData(key0); }
    static V FindOne(const Predicate& predicate) { return Shared().FindOneData(predicate); }
    static std::vector<V> FindMany(const Predicate& predicate) { return Shared().FindManyData(predicate); }

    std::vector<std::pair<K0, K1>> GetKeys() {
        if (!Changed()) return keys_;
        std::vector<std::pair<K0, K1>> rebuilt;
        for (const K0& key0 : map_.GetKeys())
            for (const K1& key1 : map_.GetData(key0)->GetKeys()) rebuilt.emplace_back(key0, key1);
        keys_ = rebuilt;
        return rebuilt;
    }

    std::vector<V> GetValues() {
        if (!Changed()) return values_;
        std::vector<V> rebuilt;
        for (const auto& inner : map_.GetValues())
            for (auto& value : inner->GetValues()) rebuilt.push_back(std::move(value));
        values_ = rebuilt;
        return rebuilt;
    }

    // Counts values, not first keys: two inner stores holding 3 and 0 values give 3. It copies the
    // whole value list to do so, which costs more than a plain size.
    int GetCount() { return static_cast<int>(GetValues().size()); }

    void SetData(const K0& key0, const K1& key1, V value) {
        // An existing inner store must be kept, since a new one would discard its other values. On
        // an empty warehouse, setting (1, 2) creates the store for 1, and setting (1, 3) then
        // reuses it.
        if (!map_.HasKey(key0)) map_.SetData(key0, std::make_shared<Inner>());
        map_.GetData(key0)->SetData(key1, std::move(value));
    }

    void UnsetData(const K0& key0) { map_.UnsetData(key0); }

    // The inner store stays even when its last value goes, so HasKey(key0) remains true. An absent
    // key0 is ignored.
    void UnsetData(const K0& key0, const K1& key1) {
        if (Inner* inner = GetData(key0)) inner->UnsetData(key1);
    }

    // The live inner store of key0, or nullptr. Valid while key0 stays in the warehouse.
    Inner* GetData(const K0& key0) const { return map_.GetData(key0).get(); }

    // An absent key0 gives a default V, which looks just like a stored default; HasKey tells them
    // apart.
    V GetData(const K0& key0, const K1& key1) const {
        const Inner* inner = GetData(key0);
        return inner ? inner->GetData(key1) : V{};
    }

    bool HasKey(const K0& key0) const { return map_.HasKey(key0); }

    bool HasKey(const K0& key0, const K1& key1) const {
        const Inner* inner = GetData(key0);
        return inner && inner->HasKey(key1);
    }

    void ClearData() { map_.ClearData(); }

    // Empties the inner store but keeps it in the map, so a pointer from GetData(key0) stays
    // valid, unlike after UnsetData(key0).
    void ClearData(const K0& key0) {
        if (Inner* inner = GetData(key0)) inner->ClearData();
    }

    V FindOneData(const Predicate& predicate) { return store_detail::FindOneValue(GetValues(), predicate); }
    std::vector<V> FindManyData(const Predicate& predicate) {
        return store_detail::FindManyValues(GetValues(), predicate);
    }

private:
    static DataWarehouse& Shared() { return BaseSingleton<DataWarehouse>::Instance(); }

    bool Changed() {
        // Both lists share this flag, so it stays up: lowering it once GetKeys had rebuilt would
        // leave GetValues returning its old list.
        if (!isDirty_) {
            for (const auto& inner : map_.GetValues()) {
                if (inner->IsDirty()) {
                    isDirty_ = true;
                    break;
                }
            }
        }
        return isDirty_;
    }

    DataStore<K0, std::shared_ptr<Inner>> map_;
    std::vector<std::pair<K0, K1>> keys_;
    std::vector<V> values_;
    bool isDirty_ = false;
};

}  // namespace Gravik
