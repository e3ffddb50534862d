#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/objects/Pool.h"
#include "engine/base/Log.h"

using engine::LogCapture;
using engine::LogType;

using namespace Gravik;

namespace {

struct Item {
    int id = 0;
};
using ItemPtr = std::shared_ptr<Item>;
using Log = std::vector<std::string>;

constexpr int kMax = std::numeric_limits<int>::max();

// A pool whose callbacks all write to one log ("gen:1", "borrow:1", ...), items numbered from 1.
struct Recorded {
    Pool<ItemPtr> pool;
    Log log;
    int made = 0;

    explicit Recorded(Pool<ItemPtr> p) : pool(std::move(p)) {
        auto note = [this](const char* what) {
            return [this, what](const ItemPtr& item) {
                log.push_back(std::string(what) + ":" + std::to_string(item->id));
            };
        };
        pool.SetGenerate([this] {
                auto item = std::make_shared<Item>(Item{++made});
                log.push_back("gen:" + std::to_string(item->id));
                return item;
            })
            .SetOnGenerateAfterInit(note("after"))
            .SetOnBorrow(note("borrow"))
            .SetOnReturn(note("return"))
            .SetOnBeforeDispose(note("before"))
            .SetDispose(note("dispose"));
    }
    Log Take() { return std::exchange(log, {}); }
};

TEST(PoolTest, ConstructorLimits) {
    struct Row {
        Pool<ItemPtr> pool;
        int min, max, maxQueue;
    };
    std::vector<Row> rows;
    rows.push_back({Pool<ItemPtr>(), 0, kMax, kMax});
    rows.push_back({Pool<ItemPtr>(3), 3, 3, 3});
    rows.push_back({Pool<ItemPtr>(2, 5), 2, 5, 5});
    rows.push_back({Pool<ItemPtr>(5, 3), 5, 5, 3});  // the limit is raised to the minimum
    rows.push_back({Pool<ItemPtr>(2, 5, 2), 2, 5, 2});
    rows.push_back({Pool<ItemPtr>(1, 4, 9), 1, 4, 4});  // never keeps more free than it may make
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].pool.MinSize(), rows[i].min);
        EXPECT_EQ(rows[i].pool.MaxSize(), rows[i].max);
        EXPECT_EQ(rows[i].pool.MaxQueueSize(), rows[i].maxQueue);
        EXPECT_EQ(rows[i].pool.Size(), 0);  // nothing made ahead before Init
    }
}

TEST(PoolTest, ReturnDisposesOnlyWhenTheFreeCountEqualsTheQueueLimit) {
    Recorded r(Pool<ItemPtr>(5, 3));
    r.pool.Init();
    EXPECT_EQ(r.Take(), (Log{"gen:1", "gen:2", "gen:3", "gen:4", "gen:5"}));
    EXPECT_EQ(r.pool.NumQueued(), 5);  // more than MaxQueueSize: the limit only acts on returns

    ItemPtr one = r.pool.Borrow();
    r.pool.Return(one);  // 4 free, not 3: queued
    EXPECT_EQ(r.Take(), (Log{"borrow:1", "return:1"}));
    EXPECT_EQ(r.pool.NumQueued(), 5);

    std::vector<ItemPtr> taken = r.pool.Borrow(2);  // 3 free left
    r.Take();
    r.pool.Return(taken[0]);
    r.pool.Return(taken[1]);
    EXPECT_EQ(r.Take(), (Log{"before:2", "dispose:2", "before:3", "dispose:3"}));
    EXPECT_EQ(r.pool.NumQueued(), 3);
    EXPECT_EQ(r.pool.Size(), 3);
}

TEST(PoolTest, LimitAndReuse) {
    Recorded r(Pool<ItemPtr>(0, 5));
    std::vector<ItemPtr> items = r.pool.Borrow(5);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(r.Take(),
              (Log{"gen:1", "after:1", "borrow:1", "gen:2", "after:2", "borrow:2", "gen:3", "after:3",
                   "borrow:3", "gen:4", "after:4", "borrow:4", "gen:5", "after:5", "borrow:5"}));
    EXPECT_FALSE(r.pool.CanGenerate());

    EXPECT_EQ(r.pool.Borrow(), nullptr);
    EXPECT_TRUE(r.pool.Borrow(3).empty());
    EXPECT_TRUE(r.Take().empty());  // at the limit nothing runs

    r.pool.Return(items[2]);
    ItemPtr again = r.pool.Borrow();
    EXPECT_EQ(again, items[2]);
    EXPECT_EQ(r.Take(), (Log{"return:3", "borrow:3"}));
    EXPECT_EQ(r.pool.NumBorrowed(), 5);
}

TEST(PoolTest, ReturningWhatWasNotBorrowedFails) {
    Recorded r(Pool<ItemPtr>(0, 10));
    ItemPtr a = r.pool.Borrow();
    ItemPtr b = r.pool.Borrow();
    ItemPtr stranger = std::make_shared<Item>(Item{99});
    r.Take();

    try {
        r.pool.Return(a, stranger, b);
        FAIL() << "expected an argument error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "This item did not get borrowed from this pool.");
    }
    EXPECT_EQ(r.Take(), (Log{"return:1"}));
    EXPECT_EQ(r.pool.QueuedItems(), (std::vector<ItemPtr>{a}));
    EXPECT_EQ(r.pool.BorrowedItems(), (std::vector<ItemPtr>{b}));

    r.pool.Return(b);
    EXPECT_THROW(r.pool.Return(b), std::invalid_argument);  // returned twice
    EXPECT_EQ(r.pool.NumQueued(), 2);
}

TEST(PoolTest, PeekMakesAnItemWithoutInitialisingThePool) {
    Recorded r(Pool<ItemPtr>(2, 10));
    ItemPtr peeked = r.pool.Peek();
    EXPECT_EQ(r.Take(), (Log{"gen:1", "after:1"}));
    EXPECT_EQ(r.pool.Peek(), peeked);  // still at the front, nothing new
    EXPECT_EQ(r.pool.NumQueued(), 1);
    EXPECT_TRUE(r.Take().empty());

    // The first borrow initialises the pool (MinSize more items) and hands out the peeked one.
    EXPECT_EQ(r.pool.Borrow(), peeked);
    EXPECT_EQ(r.Take(), (Log{"gen:2", "gen:3", "borrow:1"}));
    EXPECT_EQ(r.pool.NumQueued(), 2);
}

TEST(PoolTest, DisposeEmptiesAndResets) {
    Recorded r(Pool<ItemPtr>(2, 10));
    r.pool.Init();
    std::vector<ItemPtr> borrowed = r.pool.Borrow(5);
    r.pool.Return(borrowed[0], borrowed[1]);
    r.Take();
    ASSERT_EQ(r.pool.NumQueued(), 2);
    ASSERT_EQ(r.pool.NumBorrowed(), 3);
    EXPECT_EQ(r.pool.AllItems().size(), 5u);

    r.pool.Dispose();
    Log log = r.Take();
    // The free items first, then the lent ones in the order they were lent, whatever their
    // addresses: the order objects are destroyed in reaches the game.
    EXPECT_EQ(log, (Log{"before:1", "dispose:1", "before:2", "dispose:2", "before:3", "dispose:3", "before:4",
                        "dispose:4", "before:5", "dispose:5"}));
    EXPECT_EQ(r.pool.Size(), 0);

    // Limits and callbacks stay: the next borrow initialises again.
    r.pool.Borrow();
    EXPECT_EQ(r.Take(), (Log{"gen:6", "gen:7", "borrow:6"}));
}

TEST(PoolTest, SecondInitWarnsAndChangesNothing) {
    ItemPtr a = std::make_shared<Item>(Item{1});
    ItemPtr b = std::make_shared<Item>(Item{2});
    Pool<ItemPtr> pool({a, b}, 1);  // the limit is raised to the item count
    EXPECT_EQ(pool.MinSize(), 2);
    EXPECT_EQ(pool.MaxSize(), 2);
    EXPECT_EQ(pool.QueuedItems(), (std::vector<ItemPtr>{a, b}));

    LogCapture capture;
    pool.Init();
    pool.Init({a});
    EXPECT_EQ(capture.Messages(LogType::Warning),
              (std::vector<std::string>{"Pool already initialized.", "Pool already initialized."}));
    EXPECT_EQ(pool.NumQueued(), 2);
    EXPECT_EQ(pool.Borrow(), a);
}

TEST(PoolTest, DefaultFactory) {
    // Shared items can be made without help.
    Pool<ItemPtr> shared(1, 3);
    EXPECT_NE(shared.Borrow(), nullptr);
    EXPECT_EQ(shared.Size(), 1);

    // Raw pointers cannot (who would own them?): the factory gives none, and the pool says so.
    LogCapture capture;
    Pool<Item*> raw(0, 3);
    EXPECT_EQ(raw.Borrow(), nullptr);
    EXPECT_EQ(raw.Peek(), nullptr);
    EXPECT_EQ(raw.Size(), 0);
    EXPECT_EQ(capture.Count(LogType::Warning), 2u);
}

}  // namespace
