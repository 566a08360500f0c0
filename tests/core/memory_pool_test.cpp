/*
 * Checks a pool that hands out owned objects, creates more when it runs dry and resets what it
 * takes back. Ownership travels with unique pointers: Get moves an object to the caller and Free
 * moves it back. The last test shares one pool between threads and compares the final count.
 */
#include "core/pool/memory_pool.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using Zelmar::Core::Runtime::Pool::IPoolable;
using Zelmar::Core::Runtime::Pool::MemoryPool;

namespace {

struct Packet final : IPoolable {
    void Reset() override {
        payload = 0;
        ++resets;
    }
    int payload = 0;
    // Not cleared by Reset, so it shows how many times the object was reset.
    int resets = 0;
};

TEST(MemoryPoolTest, HandsOutPreparedObjectsThenFreshOnes) {
    MemoryPool<Packet> pool(2);
    EXPECT_EQ(pool.Count(), 2u);
    auto a = pool.Get();
    auto b = pool.Get();
    auto c = pool.Get();
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_NE(c, nullptr);
    EXPECT_EQ(pool.Count(), 0u);
}

TEST(MemoryPoolTest, FreeResetsAndKeepsEveryObject) {
    MemoryPool<Packet> pool(0);
    auto item = pool.Get();
    item->payload = 42;
    // Free empties item, so the address is noted first to recognise the same packet later.
    Packet* raw = item.get();
    pool.Free(std::move(item));
    pool.Free(std::make_unique<Packet>());
    // Null is ignored: the count stays at the two real packets.
    pool.Free(nullptr);
    EXPECT_EQ(pool.Count(), 2u);

    // The packet freed last comes out first. It is dropped here, so that the next Get reaches the
    // one freed earlier.
    pool.Get();
    auto again = pool.Get();
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->payload, 0);
    EXPECT_EQ(again->resets, 1);
}

TEST(MemoryPoolTest, SharedBetweenThreadsLosesNothing) {
    MemoryPool<Packet> pool(8);
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&pool] {
            for (int i = 0; i < 2000; ++i) {
                auto item = pool.Get();
                item->payload = i;
                pool.Free(std::move(item));
            }
        });
    }
    for (auto& t : workers) {
        t.join();
    }
    // Never more than four out at once, all returned: between 8 and 8 + 4.
    EXPECT_GE(pool.Count(), 8u);
    EXPECT_LE(pool.Count(), 12u);
}

} // namespace
