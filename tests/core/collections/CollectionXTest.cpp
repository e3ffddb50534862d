/*
 * Checks the helpers for lists, sets, dictionaries and queues, mostly by comparing results with
 * small hand-made collections. The helpers that pick or shuffle draw from the one shared Random
 * generator, so their tests seed it first and either repeat the same draw themselves or compare
 * two runs from one seed. Much of the rest concerns the edges: empty input, missing elements,
 * counts that do not fit, and whether the given collection stays unchanged.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/collections/CollectionX.h"
#include "engine/base/Random.h"
#include "engine/base/Vector3.h"

using engine::Random;

using namespace Gravik;

namespace {

// Replays the shared generator from `seed`: the draw the helper under test will make.
float FloatDrawAfterSeed(uint32_t seed, float min, float max) {
    Random::InitState(seed);
    float draw = Random::Range(min, max);
    // Seeding again puts the generator back to where it was, so the next draw repeats this one.
    // The helper must therefore be called before anything else draws.
    Random::InitState(seed);
    return draw;
}

}  // namespace

TEST(CollectionX, EmptinessAndMembership) {
    std::vector<int> empty, some{1};
    const std::vector<int>* missing = nullptr;
    EXPECT_TRUE(CollectionX::IsNullOrEmpty(missing));
    EXPECT_TRUE(CollectionX::IsNullOrEmpty(&empty));
    // The question can be put to a pointer, which may be null, or to the collection itself.
    EXPECT_TRUE(CollectionX::IsNullOrEmpty(empty));
    EXPECT_FALSE(CollectionX::IsNullOrEmpty(&some));

    EXPECT_TRUE(CollectionX::In(3, 1, 2, 3));
    EXPECT_FALSE(CollectionX::In(std::string("a"), std::string("b")));

    std::map<std::string, int> dict{{"a", 1}};
    EXPECT_EQ(CollectionX::TryGetValue(dict, "a"), 1);
    // A missing key gives the value type's default, so this result alone cannot be told from a
    // stored 0.
    EXPECT_EQ(CollectionX::TryGetValue(dict, "zz"), 0);

    std::set<int> set{1};
    // The 1 is already in the set and is passed over without an error.
    CollectionX::AddRange(set, std::vector<int>{1, 2, 3});
    EXPECT_EQ(set, (std::set<int>{1, 2, 3}));

    std::vector<std::string> seen;
    // The callback gets the index as well when it takes two parameters, and the element alone when
    // it takes one.
    CollectionX::ForEach(std::vector<std::string>{"x", "y"},
                         [&](const std::string& s, int i) { seen.push_back(s + std::to_string(i)); });
    CollectionX::ForEach(std::vector<std::string>{"z"}, [&](const std::string& s) { seen.push_back(s); });
    EXPECT_EQ(seen, (std::vector<std::string>{"x0", "y1", "z"}));
}

TEST(CollectionX, MinAndMaxKeepTheEarliestOfEqualKeys) {
    // The id plays no part in the comparison; it only shows which of two items with equal keys was
    // returned.
    struct Item {
        int key;
        int id;
    };
    auto key = [](const Item& i) { return i.key; };
    EXPECT_EQ(CollectionX::GetMin(std::vector<Item>{{3, 0}, {1, 1}, {1, 2}}, key).id, 1);
    EXPECT_EQ(CollectionX::GetMax(std::vector<Item>{{2, 0}, {5, 1}, {5, 2}}, key).id, 1);

    auto length = [](const engine::Vector3& v) { return v.magnitude(); };
    EXPECT_EQ(CollectionX::GetMin(std::vector<engine::Vector3>{{4, 0, 0}}, length), engine::Vector3(4, 0, 0));
    // With nothing to choose from, the result is the type's default value instead of an error.
    EXPECT_EQ(CollectionX::GetMin(std::vector<engine::Vector3>{}, length), engine::Vector3::zero());

    // A missing first element never stays the best, whatever its key.
    int a = 5, b = 9;
    // The null gets the lowest key of all, so a plain minimum search would return it. The result
    // must still be the address of a, whose value is 5.
    auto byValue = [](const int* p) { return p ? *p : -100; };
    EXPECT_EQ(CollectionX::GetMin(std::vector<const int*>{nullptr, &b, &a}, byValue), &a);
    EXPECT_EQ(CollectionX::GetMax(std::vector<const int*>{nullptr, &a, &b}, byValue), &b);

    // The key function runs once per element and once more for the first.
    int calls = 0;
    CollectionX::GetMin(std::vector<int>{3, 2, 1}, [&](int v) {
        ++calls;
        return v;
    });
    // Three elements and one extra call for the first make 4, so a key function with side effects
    // or a high cost will show it.
    EXPECT_EQ(calls, 4);
}

TEST(CollectionX, RandomPickUsesTheIntegerRangeWithoutItsTop) {
    std::vector<int> list{10, 11, 12};
    for (uint32_t seed : {1u, 7u, 99u}) {
        Random::InitState(seed);
        // Makes the draw that the helper is expected to make, from 0 up to but not including 3,
        // and then seeds again so that the helper gets the same number.
        int index = Random::Range(0, 3);
        Random::InitState(seed);
        EXPECT_EQ(CollectionX::GetRandom(list), list[static_cast<size_t>(index)]);
    }
    Random::InitState(5);
    std::set<int> picked;
    // With three elements, 200 draws are enough to make a missing one practically impossible
    // unless an index is never produced.
    for (int i = 0; i < 200; ++i) picked.insert(CollectionX::GetRandom(list));
    EXPECT_EQ(picked, (std::set<int>{10, 11, 12})) << "every index below the count, none past it";
    EXPECT_EQ(CollectionX::GetRandom(std::vector<int>{}), 0);
    EXPECT_EQ(CollectionX::GetRandom(std::vector<std::shared_ptr<int>>{}), nullptr);
}

TEST(CollectionX, WeightedPickFollowsTheRunningSum) {
    // Weights 1, 0, 3: a draw below 1 picks the first, from 1 up to below 4 the third.
    std::vector<char> list{'a', 'b', 'c'};
    std::vector<float> weights{1, 0, 3};
    for (uint32_t seed = 1; seed < 60; ++seed) {
        float draw = FloatDrawAfterSeed(seed, 0.0f, 4.0f);
        // The last choice covers a draw of exactly 4: no running sum is above it, so the default
        // character is expected.
        char expected = draw < 1.0f ? 'a' : (draw < 4.0f ? 'c' : '\0');
        EXPECT_EQ(CollectionX::GetWeighted(list, weights), expected) << "draw " << draw;
    }

    // All-zero weights: the draw is 0 and no running sum is above it.
    EXPECT_EQ(CollectionX::GetWeighted(list, std::vector<float>{0, 0, 0}), '\0');

    // A weight count that differs from the element count gives the default without a draw.
    Random::InitState(3);
    // Notes what the generator gives next from this seed. If the helper drew anything before
    // refusing the mismatched weights, the value read afterwards would differ.
    float next = Random::value();
    Random::InitState(3);
    EXPECT_EQ(CollectionX::GetWeighted(std::vector<char>{'a', 'b'}, weights), '\0');
    EXPECT_EQ(Random::value(), next);
    EXPECT_EQ(CollectionX::GetWeighted(std::vector<char>{}, std::vector<float>{}), '\0');
}

TEST(CollectionX, ShufflesDifferBetweenCallsAndRepeatWithTheSeed) {
    std::vector<int> list;
    for (int i = 0; i < 20; ++i) list.push_back(i);

    Random::InitState(42);
    std::vector<int> first = CollectionX::Shuffle(list);
    std::vector<int> second = CollectionX::Shuffle(list);
    // Twenty elements have so many orders that two equal shuffles in a row would point to a
    // generator that is being reset.
    EXPECT_NE(first, second) << "each call draws afresh from the shared generator";
    EXPECT_NE(first, list);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    // Sorting a copy gives back the original list, which also shows that Shuffle left its argument
    // in order.
    EXPECT_EQ(sorted, list) << "a permutation: nothing lost, nothing doubled";

    Random::InitState(42);
    EXPECT_EQ(CollectionX::Shuffle(list), first) << "one seed, one order";

    std::vector<int> some = CollectionX::GetRandom(list, 5);
    EXPECT_EQ(some.size(), 5u);
    // A set drops duplicates, so five entries left mean that five different elements were picked.
    EXPECT_EQ(std::set<int>(some.begin(), some.end()).size(), 5u);
    // Asking for more than there is gives all the elements and does not fail.
    std::vector<int> all = CollectionX::GetRandom(std::vector<int>{1, 2, 3}, 10);
    EXPECT_EQ(std::set<int>(all.begin(), all.end()), (std::set<int>{1, 2, 3}));
    EXPECT_TRUE(CollectionX::GetRandom(std::vector<int>{}, 3).empty());
}

TEST(CollectionX, SlicesAndRemovedRanges) {
    const std::vector<int> five{0, 1, 2, 3, 4};
    struct Case {
        int index, count;
        std::vector<int> expected;
    };
    // A count of -1 removes everything from the index to the end, so index 3 leaves 0, 1, 2. A
    // count of 0 removes nothing.
    const Case cases[] = {
        {1, 2, {0, 3, 4}}, {3, -1, {0, 1, 2}}, {0, 5, {}}, {4, 1, {0, 1, 2, 3}}, {2, 0, {0, 1, 2, 3, 4}}};
    for (const auto& c : cases)
        EXPECT_EQ(CollectionX::RemoveRange(five, c.index, c.count), c.expected) << c.index;
    EXPECT_EQ(five, (std::vector<int>{0, 1, 2, 3, 4})) << "the given list is not changed";

    // Two kinds of error are kept apart: an index that exists with a count reaching too far, as 4
    // + 2 > 5, is an invalid argument, while an index outside the list is out of range even when
    // the count is 0.
    EXPECT_THROW(CollectionX::RemoveRange(five, 4, 2), std::invalid_argument);
    EXPECT_THROW(CollectionX::RemoveRange(five, 5, 0), std::out_of_range);
    EXPECT_THROW(CollectionX::RemoveRange(five, -1, 1), std::out_of_range);
    EXPECT_THROW(CollectionX::RemoveRange(std::vector<int>{}, 0), std::out_of_range);
    // Calls again to read the message, because EXPECT_THROW checks only the type.
    try {
        CollectionX::RemoveRange(five, 4, 2);
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "index and count do not denote a valid range of elements in the array");
    }

    EXPECT_EQ(CollectionX::SubIEnumerable(five, 1, 3), (std::vector<int>{1, 2, 3}));
    // Unlike RemoveRange, a slice may begin just past the last element as long as it takes
    // nothing.
    EXPECT_EQ(CollectionX::SubIEnumerable(five, 5, 0), (std::vector<int>{}));
    EXPECT_THROW(CollectionX::SubIEnumerable(five, 3, 3), std::out_of_range) << "never reads past the end";

    // Growing fills up with default values, shrinking cuts from the end, and a negative size
    // counts as zero.
    EXPECT_EQ(CollectionX::Resize(std::vector<int>{7, 8}, 5), (std::vector<int>{7, 8, 0, 0, 0}));
    EXPECT_EQ(CollectionX::Resize(std::vector<int>{7, 8}, 1), (std::vector<int>{7}));
    EXPECT_EQ(CollectionX::Resize(std::vector<int>{7, 8}, 2), (std::vector<int>{7, 8}));
    EXPECT_TRUE(CollectionX::Resize(std::vector<int>{7, 8}, 0).empty());
    EXPECT_TRUE(CollectionX::Resize(std::vector<int>{7, 8}, -3).empty());
}

TEST(CollectionX, TextNullsAndEnumerables) {
    EXPECT_EQ(CollectionX::ToString(std::vector<int>{1, 22, 3}, ", "), "(1, 22, 3)");
    EXPECT_EQ(CollectionX::ToString(std::vector<std::string>{"a", "bc"}, "|"), "(a|bc)");
    EXPECT_EQ(CollectionX::ToString(std::vector<int>{}, ", "), "()");
    EXPECT_EQ(CollectionX::ToString(std::vector<float>{1.5f, 2.0f}, ";"), "(1.5;2)");
    std::vector<std::optional<int>> withNone{1, std::nullopt, 3};
    // An empty optional prints as nothing but keeps its separators, so the position of the gap
    // stays visible.
    EXPECT_EQ(CollectionX::ToString(withNone, ","), "(1,,3)");

    EXPECT_EQ(CollectionX::RemoveNulls(withNone), (std::vector<std::optional<int>>{1, 3}));
    EXPECT_EQ(withNone.size(), 3u);
    EXPECT_EQ(CollectionX::RemoveNulls(std::vector<int>{0, 1}), (std::vector<int>{0, 1}))
        << "plain values are never none";

    int n = 0;
    // The source signals its end with an empty optional. It counts in n outside the enumerable, so
    // its progress survives a walk that was broken off.
    auto numbers = CollectionX::GetEnumerable<int>([&n]() -> std::optional<int> {
        if (n >= 4) return std::nullopt;
        return n++;
    });
    std::vector<int> firstWalk;
    for (int v : numbers) {
        firstWalk.push_back(v);
        // Leaves the loop before 2 has been asked for. Values must be fetched one at a time, since
        // reading ahead would lose the 2 for the second walk.
        if (v == 1) break;
    }
    std::vector<int> secondWalk;
    for (int v : numbers) secondWalk.push_back(v);
    EXPECT_EQ(firstWalk, (std::vector<int>{0, 1}));
    EXPECT_EQ(secondWalk, (std::vector<int>{2, 3})) << "a second walk continues the same source";
}

TEST(DictionaryAndQueueX, AddWithoutFailure) {
    std::unordered_map<std::string, int> dict;
    DictionaryX::SafeAdd(dict, "k", 1);
    // The key exists, so the second value is dropped silently; AddOrSet below would replace it.
    DictionaryX::SafeAdd(dict, "k", 2);
    EXPECT_EQ(dict["k"], 1);
    DictionaryX::AddOrSet(dict, "k", 3);
    DictionaryX::AddOrSet(dict, "n", 4);
    EXPECT_EQ(dict, (std::unordered_map<std::string, int>{{"k", 3}, {"n", 4}}));

    std::queue<int> queue;
    queue.push(0);
    // The new elements join behind the one already waiting, in their own order, so 0 stays in
    // front and 2 is last.
    QueueX::EnqueueMany(queue, std::vector<int>{1, 2});
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue.front(), 0);
    EXPECT_EQ(queue.back(), 2);
}
