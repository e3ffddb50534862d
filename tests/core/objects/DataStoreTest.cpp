/*
 * Checks DataStore, a map that lists its entries in insertion order, and DataWarehouse, which
 * keeps one inner DataStore for each outer key. Both can be constructed as private objects with
 * SetData, GetData and the like, or reached through static calls such as Set and Get, which work
 * on one shared instance per combination of types. Most tests use private objects. Those on the
 * shared ones empty them again at the end, because that state outlives the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/collections/Exceptions.h"
#include "core/objects/DataStore.h"
#include "core/objects/DataWarehouse.h"

using namespace Gravik;

namespace {

// Value types of their own, so the shared stores these tests touch belong to them alone.
struct Apple {
    // The comparison lets whole apples be checked with EXPECT_EQ; Pear has none because only its
    // weight is compared.
    int weight = 0;
    bool operator==(const Apple&) const = default;
};
struct Pear {
    int weight = 0;
};
struct Plum {
    std::string name;
    bool operator==(const Plum&) const = default;
};

using Keys = std::vector<std::string>;

TEST(DataStoreTest, ReadsWritesAndMissingKeys) {
    DataStore<std::string, int> store;
    EXPECT_TRUE(store.GetKeys().empty());
    EXPECT_TRUE(store.GetValues().empty());
    EXPECT_EQ(store.GetCount(), 0);
    // A missing key reads as the value type's default, so 0 alone does not tell absent from
    // stored; HasKey does.
    EXPECT_EQ(store.GetData("absent"), 0);
    EXPECT_FALSE(store.HasKey("absent"));
    EXPECT_FALSE(store.IsDirty());

    store.UnsetData("absent");  // no error, yet a write
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.GetCount(), 0);

    store.SetData("k", 1);
    store.SetData("k", 2);
    EXPECT_EQ(store.GetData("k"), 2);
    EXPECT_EQ(store.GetCount(), 1);

    store.SetData("b", 3);
    store.SetData("a", 4);
    store.SetData("k", 5);  // a replaced key keeps its place
    // Here "k" was written three times but never removed, so it stays ahead of "b" and "a".
    EXPECT_EQ(store.GetKeys(), (Keys{"k", "b", "a"}));
    EXPECT_EQ(store.GetValues(), (std::vector<int>{5, 3, 4}));

    store.UnsetData("b");
    EXPECT_EQ(store.GetKeys(), (Keys{"k", "a"}));
    store.ClearData();
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_TRUE(store.IsDirty());  // never lowered
}

// Removed keys leave their entries for the next new keys: what comes back must be a new key at the
// end, and what was removed must be let go of at once.
TEST(DataStoreTest, KeysRemovedAndAddedAgainComeLastAndLetGoOfTheirValues) {
    DataStore<std::string, std::shared_ptr<int>> store;
    auto held = std::make_shared<int>(1);
    store.SetData("a", held);
    store.SetData("b", std::make_shared<int>(2));
    store.SetData("c", std::make_shared<int>(3));
    store.UnsetData("a");
    store.UnsetData("b");
    // Only held itself still owns the integer, so the store dropped its copy on removal and did
    // not wait for the entry to be reused.
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetData("a"), nullptr);

    store.SetData("d", std::make_shared<int>(4));
    store.SetData("a", std::make_shared<int>(5));
    store.SetData("e", std::make_shared<int>(6));
    // Removing "a" and "b" left just "c". The three keys set afterwards follow it in the order
    // they were set, even though two of them could take freed entries in front of it.
    EXPECT_EQ(store.GetKeys(), (Keys{"c", "d", "a", "e"}));
    EXPECT_EQ(*store.GetData("a"), 5);
    EXPECT_EQ(*store.GetData("d"), 4);
    EXPECT_FALSE(store.HasKey("b"));
    store.ClearData();
    store.SetData("b", std::make_shared<int>(7));
    // Clearing also forgets the old order, so "b" is now the first and only key.
    EXPECT_EQ(store.GetKeys(), (Keys{"b"}));
}

TEST(DataStoreTest, ListsHandedOutNeverChange) {
    DataStore<std::string, int> store;
    store.SetData("a", 1);
    std::vector<std::string> first = store.GetKeys();
    std::vector<std::string> second = store.GetKeys();
    EXPECT_EQ(first, second);
    // Equal contents at different addresses: each call hands out a list of its own, which the
    // caller may change without reaching the store.
    EXPECT_NE(first.data(), second.data());

    first.push_back("added by the caller");
    EXPECT_EQ(store.GetKeys(), (Keys{"a"}));
    EXPECT_EQ(store.GetCount(), 1);

    std::vector<int> values = store.GetValues();
    store.SetData("b", 2);
    store.UnsetData("a");
    // The list taken earlier still holds 1, though the store has since gained 2 and lost 1.
    EXPECT_EQ(values, (std::vector<int>{1}));
    EXPECT_EQ(store.GetValues(), (std::vector<int>{2}));
}

TEST(DataStoreTest, FindOneNeedsAMatchFindManyDoesNot) {
    DataStore<std::string, int> store;
    store.SetData("one", 1);
    store.SetData("two", 2);
    store.SetData("three", 3);
    store.SetData("four", 4);
    // Both 2 and 4 are even; the match that was inserted first is given.
    EXPECT_EQ(store.FindOneData([](int v) { return v % 2 == 0; }), 2);
    EXPECT_EQ(store.FindManyData([](int v) { return v > 1; }), (std::vector<int>{2, 3, 4}));
    EXPECT_THROW(store.FindOneData([](int v) { return v > 10; }), InvalidOperationException);
    EXPECT_TRUE(store.FindManyData([](int v) { return v > 10; }).empty());

    DataStore<std::string, int> empty;
    // Even a predicate that accepts everything has nothing to match in an empty store, so this
    // throws too.
    EXPECT_THROW(empty.FindOneData([](int) { return true; }), InvalidOperationException);
}

TEST(DataStoreTest, OneSharedStorePerTypePair) {
    using Apples = DataStore<std::string, Apple>;
    using Pears = DataStore<std::string, Pear>;
    // Holds only while nothing in the process has touched the shared Apple store, so it must come
    // before Set, and no other test may use this pair.
    EXPECT_FALSE(Apples::IsInitialized());

    Apples::Set("fruit", Apple{3});
    EXPECT_TRUE(Apples::IsInitialized());
    // Pears has the same key type but another value type, which is enough to make it a separate
    // store.
    EXPECT_FALSE(Pears::Has("fruit"));
    EXPECT_EQ(Pears::Get("fruit").weight, 0);

    // Every route to the pair reaches the same store; a constructed store is private.
    EXPECT_EQ(&Apples::Instance(), &BaseSingleton<Apples>::Instance());
    EXPECT_EQ(Apples::Get("fruit"), Apple{3});
    Apples mine;
    EXPECT_FALSE(mine.HasKey("fruit"));

    EXPECT_EQ(Apples::FindOne([](const Apple& a) { return a.weight == 3; }), Apple{3});
    EXPECT_THROW(Apples::FindOne([](const Apple& a) { return a.weight == 4; }), InvalidOperationException);
    Apples::Unset("fruit");
    EXPECT_EQ(Apples::Count(), 0);
}

TEST(DataStoreTest, NullPointerKeyIsRejected) {
    DataStore<const int*, int> store;
    // A null key is refused for reading as well as writing, unlike an absent key, which is no
    // error.
    EXPECT_THROW(store.SetData(nullptr, 1), std::invalid_argument);
    EXPECT_THROW(store.HasKey(nullptr), std::invalid_argument);
    int key = 0;
    store.SetData(&key, 7);
    // The address is the key, not the integer it points to: the result is the stored 7, not the 0
    // in key.
    EXPECT_EQ(store.GetData(&key), 7);
}

using Pair = std::pair<std::string, int>;
using Warehouse = DataWarehouse<std::string, int, std::string>;

TEST(DataWarehouseTest, TwoLevelContents) {
    Warehouse w;
    EXPECT_EQ(w.GetCount(), 0);
    w.SetData("a", 1, "x");
    w.SetData("a", 2, "y");
    w.SetData("b", 1, "z");
    // Keys come out flattened to outer and inner pairs, grouped by outer key. The inner key 1 may
    // occur under both "a" and "b".
    EXPECT_EQ(w.GetKeys(), (std::vector<Pair>{{"a", 1}, {"a", 2}, {"b", 1}}));
    EXPECT_EQ(w.GetValues(), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(w.GetCount(), 3);
    EXPECT_EQ(w.GetData("a", 2), "y");
    // Both "y" and "z" are greater than "x"; the first in listing order wins.
    EXPECT_EQ(w.FindOneData([](const std::string& v) { return v > "x"; }), "y");
    EXPECT_THROW(w.FindOneData([](const std::string& v) { return v.empty(); }), InvalidOperationException);

    // Absent keys: none, the default, and no error.
    EXPECT_EQ(w.GetData("c"), nullptr);
    EXPECT_EQ(w.GetData("c", 1), "");
    EXPECT_FALSE(w.HasKey("c", 1));
    w.UnsetData("c", 1);
    w.ClearData("c");
    // None of the calls above, neither reads nor removals, may create the outer key "c" as a side
    // effect.
    EXPECT_FALSE(w.HasKey("c"));

    w.UnsetData("a", 1);
    EXPECT_EQ(w.GetKeys(), (std::vector<Pair>{{"a", 2}, {"b", 1}}));

    // Clearing an outer key empties its inner store but keeps the key, while UnsetData further
    // down removes the key along with its contents.
    w.ClearData("a");
    EXPECT_TRUE(w.HasKey("a"));
    EXPECT_FALSE(w.HasKey("a", 2));
    EXPECT_EQ(w.GetValues(), (std::vector<std::string>{"z"}));

    w.SetData("a", 5, "q");
    w.UnsetData("a");
    EXPECT_FALSE(w.HasKey("a"));
    EXPECT_EQ(w.GetKeys(), (std::vector<Pair>{{"b", 1}}));
    w.ClearData();
    EXPECT_EQ(w.GetCount(), 0);
    EXPECT_FALSE(w.HasKey("b"));
}

TEST(DataWarehouseTest, InnerStoreIsLiveAndItsChangesShow) {
    Warehouse w;
    w.SetData("a", 1, "x");
    // This read comes before the inner store is changed, so a total or list remembered from it
    // would be out of date in the checks below.
    EXPECT_EQ(w.GetCount(), 1);
    DataStore<int, std::string>* inner = w.GetData("a");
    ASSERT_NE(inner, nullptr);
    inner->SetData(2, "y");  // written behind the warehouse's back
    EXPECT_EQ(w.GetValues(), (std::vector<std::string>{"x", "y"}));
    // With 1 removed and 2 added through the inner pointer, the warehouse must list just the pair
    // "a", 2.
    inner->UnsetData(1);
    EXPECT_EQ(w.GetKeys(), (std::vector<Pair>{{"a", 2}}));
}

// No list or count is read between the write and the removal, so the first read has to cope with a
// key that is already gone.
TEST(DataWarehouseTest, KeysRemovedBeforeTheFirstReadLeaveItEmpty) {
    Warehouse w;
    w.SetData("a", 1, "x");
    w.UnsetData("a");
    EXPECT_TRUE(w.GetKeys().empty());
    EXPECT_EQ(w.GetCount(), 0);
}

TEST(DataWarehouseTest, PrivateWarehouseIsApartFromTheShared) {
    using Plums = DataWarehouse<std::string, int, Plum>;
    Plums::Set("tree", 1, Plum{"shared"});
    Plums own;
    EXPECT_FALSE(own.HasKey("tree"));
    own.SetData("tree", 2, Plum{"own"});
    // The two warehouses hold the same outer key with different inner keys, so a leak in either
    // direction would show.
    EXPECT_FALSE(Plums::Has("tree", 2));
    EXPECT_EQ(Plums::Get("tree", 1), Plum{"shared"});
    EXPECT_EQ(Plums::Count(), 1);
    EXPECT_EQ(Plums::Get("tree")->GetData(1), Plum{"shared"});
    // Clear leaves "tree" in place with nothing under it; Unset then drops it, and neither touches
    // the entry in own.
    Plums::Clear("tree");
    EXPECT_TRUE(Plums::Has("tree"));
    Plums::Unset("tree");
    EXPECT_FALSE(Plums::Has("tree"));
    EXPECT_EQ(own.GetCount(), 1);
}

}  // namespace
