/*
 * These tests pin down a heap-based priority queue, a dependency sort and the JSON form of a
 * serializable dictionary. The queue tests read its storage through begin() and end(), so they can
 * check the heap's shape as well as the order in which pairs leave. The sort tests pass small
 * graphs in as a lookup function and compare the full output order. The dictionary tests go
 * through engine::Encode and engine::Decode, then feed in damaged JSON and watch the log for the
 * matching error.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/collections/Exceptions.h"
#include "core/collections/PriorityQueue.h"
#include "core/collections/SerializableDictionaryCodec.h"
#include "core/collections/TypologicalSort.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflect/Codec.h"
#include "shared/TowerType.h"

using engine::LogCapture;
using engine::LogType;

using namespace Gravik;

using Queue = PriorityQueue<int, std::string>;

namespace {

// Empties the queue it is given, because it works on a reference; anything else to be checked on
// that queue has to be checked first.
std::string DrainValues(Queue& queue) {
    std::string order;
    while (!queue.IsEmpty()) order += queue.DequeueValue();
    return order;
}

// No pair's priority ranks above its children's.
bool IsHeap(const Queue& queue) {
    // Iteration order must be the heap's array order, or the parent index below would point at
    // unrelated pairs.
    std::vector<Queue::Pair> pairs(queue.begin(), queue.end());
    // Starts at 1 because the root has no parent. Pairs 1 and 2 both have parent 0, pairs 3 and 4
    // have parent 1. Equal priorities pass, and a queue of zero or one pair passes without a
    // comparison.
    for (size_t i = 1; i < pairs.size(); ++i)
        if (queue.GetComparer()->Compare(pairs[(i - 1) / 2].first, pairs[i].first) > 0) return false;
    return true;
}

}  // namespace

TEST(PriorityQueue, DequeuesSmallestFirstAndFailsWhenEmpty) {
    Queue queue;
    queue.Enqueue(5, "five");
    queue.Enqueue(1, "one");
    queue.Enqueue(3, "three");
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_EQ(queue.PeekValue(), "one");
    EXPECT_EQ(queue.Dequeue(), (Queue::Pair{1, "one"}));
    EXPECT_EQ(queue.DequeueValue(), "three");
    EXPECT_EQ(queue.DequeueValue(), "five");
    // Caught by hand rather than with EXPECT_THROW so that the message can be compared as well.
    try {
        queue.Dequeue();
        FAIL();
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Priority queue is empty");
    }
    EXPECT_THROW(queue.Peek(), InvalidOperationException);

    // Reversed subtraction turns the order round: for 5 and 1 it gives 1 - 5 = -4, so 5 ranks
    // first and the priorities leave as 5, 3, 1.
    Queue largestFirst(Comparer<int>::Create([](const int& a, const int& b) { return b - a; }));
    largestFirst.AddRange(std::vector<Queue::Pair>{{5, "a"}, {1, "b"}, {3, "c"}});
    EXPECT_EQ(DrainValues(largestFirst), "acb");

    EXPECT_THROW(Queue(nullptr), std::invalid_argument);
}

TEST(PriorityQueue, TiesLeaveInTheOrderTheHeapGives) {
    // Among equal priorities the parent stays and the left child is taken, so the order is fixed by
    // the insertions: b before c (c never rose above b), then a.
    struct Case {
        std::vector<Queue::Pair> inserts;
        std::string order;
    };
    // In the second case d rises past b and then a, leaving d, a, c, b. Taking d moves the last
    // pair, b, to the root, where it ties with its children and stays. Taking b moves c to the
    // root ahead of a, hence "dbca".
    const Case cases[] = {
        {{{2, "a"}, {1, "b"}, {1, "c"}}, "bca"},
        {{{1, "a"}, {1, "b"}, {1, "c"}, {0, "d"}}, "dbca"},
        {{{1, "a"}, {1, "b"}, {1, "c"}}, "acb"},
    };
    for (const auto& c : cases) {
        Queue queue;
        for (const auto& [priority, value] : c.inserts) queue.Enqueue(priority, value);
        EXPECT_EQ(DrainValues(queue), c.order);
    }
}

TEST(PriorityQueue, RemoveKeepsAValidHeap) {
    // A fixed seed makes the priorities and the removed positions the same on each run.
    engine::Random::InitState(11);
    Queue queue;
    // Forty pairs share ten possible priorities, 0 to 9, so ties are certain. The running number
    // as value keeps each pair unique, which is why Contains must be false after a single Remove.
    for (int i = 0; i < 40; ++i) queue.Enqueue(engine::Random::Range(0, 10), std::to_string(i));
    ASSERT_TRUE(IsHeap(queue));

    std::vector<Queue::Pair> before(queue.begin(), queue.end());
    EXPECT_FALSE(queue.Remove({99, "nope"}));
    EXPECT_EQ(std::vector<Queue::Pair>(queue.begin(), queue.end()), before)
        << "a missing pair changes nothing";

    Queue::Pair root = queue.Peek();
    EXPECT_TRUE(queue.Remove(root));
    EXPECT_FALSE(queue.Contains(root));
    EXPECT_TRUE(IsHeap(queue));
    for (int i = 0; i < 10; ++i) {
        // The upper bound of an integer Range is excluded, so the offset stays below Count() and
        // never reaches end().
        Queue::Pair some = *std::next(queue.begin(), engine::Random::Range(0, queue.Count()));
        ASSERT_TRUE(queue.Remove(some));
        ASSERT_TRUE(IsHeap(queue));
    }
    // Forty pairs, less the root, less the ten removed in the loop.
    EXPECT_EQ(queue.Count(), 29);

    // Starts below the lowest possible priority, 0, so the first comparison passes; later ones
    // allow equality because priorities repeat.
    int last = -1;
    while (!queue.IsEmpty()) {
        int priority = queue.Dequeue().first;
        EXPECT_LE(last, priority);
        last = priority;
    }
}

TEST(PriorityQueue, BuildsFromDataAndMergesOnlyWithOneComparer) {
    Queue built(std::vector<Queue::Pair>{{4, "d"}, {2, "b"}, {3, "c"}, {1, "a"}});
    EXPECT_TRUE(IsHeap(built));

    Queue other;
    other.Enqueue(0, "z");
    Queue merged = Queue::MergeQueues(built, other);
    EXPECT_EQ(merged.Count(), 5);
    EXPECT_EQ(built.Count(), 4) << "the merged queues are not changed";
    EXPECT_EQ(DrainValues(merged), "zabcd");

    auto ascending = [](const int& a, const int& b) { return a < b ? -1 : (b < a ? 1 : 0); };
    // Two separate comparer objects built from the same function, so they order alike without
    // being the same comparer.
    Queue left(Comparer<int>::Create(ascending)), right(Comparer<int>::Create(ascending));
    try {
        Queue::MergeQueues(left, right);
        FAIL() << "comparers that merely order alike are not enough";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Priority queues to be merged must have equal comparers");
    }
    // Naming the comparer for the result lifts the requirement that both queues share one.
    EXPECT_NO_THROW(Queue::MergeQueues(left, right, left.GetComparer()));

    std::vector<Queue::Pair> target(6);
    // Four pairs from index 2 exactly fill the six slots; from index 3 they would need seven, so
    // the next copy must throw.
    built.CopyTo(target, 2);
    EXPECT_EQ(target[2], *built.begin());
    EXPECT_THROW(built.CopyTo(target, 3), std::out_of_range);
}

TEST(TypologicalSort, OrdersDependenciesFirstAndReportsCycles) {
    using Graph = std::map<std::string, std::vector<std::string>>;
    // The returned lookup keeps a reference to the graph, so the graph has to outlive the sort. An
    // item without an entry counts as having no dependencies.
    auto over = [](const Graph& graph) {
        return [&graph](const std::string& item) {
            auto it = graph.find(item);
            return it == graph.end() ? std::vector<std::string>{} : it->second;
        };
    };
    const std::vector<std::string> source{"A", "B"};

    Graph chain{{"A", {"B"}}, {"B", {"C"}}};
    // C is not in the source but is pulled in through B. B is listed once, although it is both a
    // dependency of A and a source item.
    EXPECT_EQ(TypologicalSort::TSort(source, over(chain)), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(TypologicalSort::TSort(source, over(chain), true), (std::vector<std::string>{"C", "B", "A"}));

    Graph diamond{{"A", {"B", "C"}}, {"B", {"D"}}, {"C", {"D"}}};
    EXPECT_EQ(TypologicalSort::TSort(std::vector<std::string>{"A"}, over(diamond), true),
              (std::vector<std::string>{"D", "B", "C", "A"}))
        << "an item reached twice is no cycle";

    Graph cycle{{"A", {"B"}}, {"B", {"A"}}};
    // Without the third argument a cycle is tolerated: A leads to B, B's way back to A is ignored,
    // so B is finished first and A follows.
    EXPECT_EQ(TypologicalSort::TSort(source, over(cycle)), (std::vector<std::string>{"B", "A"}));
    try {
        TypologicalSort::TSort(source, over(cycle), true);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cyclic dependency found");
    }
    Graph selfLoop{{"A", {"A"}}};
    EXPECT_THROW(TypologicalSort::TSort(source, over(selfLoop), true), std::runtime_error);
}

TEST(SerializableDictionary, RoundTripsThroughTheCodec) {
    SerializableDictionary<std::string, int> scores{{"alpha", 1}, {"beta", 2}, {"", 3}};
    nlohmann::json stored = engine::Encode(scores);
    ASSERT_TRUE(stored.contains("keys"));
    ASSERT_EQ(stored["keys"].size(), 3u);
    ASSERT_EQ(stored["values"].size(), 3u);
    // Looks each stored key up in the original instead of expecting a fixed order of the lists.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(scores.at(stored["keys"][i].get<std::string>()), stored["values"][i].get<int>())
            << "lists run in step";

    // Starts with an entry that is not in the JSON, so the comparison fails if decoding merges
    // instead of replacing.
    SerializableDictionary<std::string, int> loaded{{"stale", 9}};
    engine::Decode(stored, loaded);
    EXPECT_EQ(loaded, scores);

    SerializableDictionary<TowerType, std::vector<float>> byTower{{TowerType::BearTrap, {1.5f, 2}},
                                                                  {TowerType::ZapTrap, {}}};
    auto copy =
        engine::DecodeAs<SerializableDictionary<TowerType, std::vector<float>>>(engine::Encode(byTower));
    EXPECT_EQ(copy, byTower);
}

TEST(SerializableDictionary, BrokenListsLoadWhatBothHold) {
    struct Case {
        const char* json;
        std::map<int, std::string> expected;
        const char* error;
    };
    // Pairs are formed up to the shorter list. With keys 4, 4, 5 the first 4 keeps "x", the repeat
    // at position 1 is reported and dropped, and 5 still gets "z". An empty object gives an empty
    // dictionary and no error.
    const Case cases[] = {
        {R"({"keys":[1,2,3],"values":["a"]})",
         {{1, "a"}},
         "there are 3 keys and 1 values after deserialization. Make sure that both key and value types are "
         "serializable."},
        {R"({"keys":[1],"values":["a","b","c"]})", {{1, "a"}}, "there are 1 keys and 3 values"},
        {R"({"keys":[4,4,5],"values":["x","y","z"]})", {{4, "x"}, {5, "z"}}, "the key at position 1"},
        {R"({})", {}, nullptr},
    };
    for (const auto& c : cases) {
        // Created anew for each case, so the error count covers that case alone.
        LogCapture log;
        SerializableDictionary<int, std::string> dict{{7, "old"}};
        engine::Decode(nlohmann::json::parse(c.json), dict);
        EXPECT_EQ((std::map<int, std::string>(dict.begin(), dict.end())), c.expected) << c.json;
        if (c.error) {
            EXPECT_EQ(log.Count(LogType::Error), 1u) << c.json;
            EXPECT_TRUE(log.Contains(LogType::Error, c.error)) << c.json;
        } else {
            EXPECT_EQ(log.Count(LogType::Error), 0u);
        }
    }

    SerializableDictionary<int, std::string> dict;
    // Lists that disagree are only logged, but JSON of the wrong shape throws: first a string in
    // place of the key list, then an array in place of the object.
    EXPECT_THROW(engine::Decode(nlohmann::json::parse(R"({"keys":"no","values":[]})"), dict),
                 engine::DecodeError);
    EXPECT_THROW(engine::Decode(nlohmann::json::array(), dict), engine::DecodeError);
}
