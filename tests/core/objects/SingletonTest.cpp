#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/BaseSingleton.h"

namespace {

std::atomic<int> slowMade{0};
struct Slow : BaseSingleton<Slow> {
    Slow() {
        ++slowMade;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

int failuresLeft = 1;
struct Fragile : BaseSingleton<Fragile> {
    Fragile() {
        if (failuresLeft-- > 0) throw std::runtime_error("not yet");
    }
};

TEST(BaseSingletonTest, ConcurrentFirstCallsMakeOneObject) {
    EXPECT_FALSE(Slow::IsInitialized());
    std::vector<std::thread> threads;
    std::vector<Slow*> seen(8, nullptr);
    for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = &Slow::Instance(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(slowMade.load(), 1);
    for (Slow* s : seen) EXPECT_EQ(s, &Slow::Instance());
    EXPECT_TRUE(Slow::IsInitialized());
}

TEST(BaseSingletonTest, AFailedConstructionStoresNothing) {
    EXPECT_THROW(Fragile::Instance(), std::runtime_error);
    EXPECT_FALSE(Fragile::IsInitialized());
    Fragile& made = Fragile::Instance();
    EXPECT_EQ(&made, &Fragile::Instance());
}

}  // namespace
