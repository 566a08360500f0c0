/*
 * Checks that callbacks run in the order they were added, that a handle removes its own callback
 * once, and that changes made during an invoke wait for the next.
 */
#include "core/callback_list.hpp"

#include <gtest/gtest.h>

#include <vector>

using Zelmar::Core::CallbackList;

namespace {

TEST(CallbackListTest, CallsInOrderAndRemovesByHandle) {
    CallbackList<int> list;
    std::vector<int> seen;
    const auto first = list.Add([&](int v) { seen.push_back(v); });
    list.Add([&](int v) { seen.push_back(v * 10); });
    // An empty callable gets handle 0 and is not kept, so the final count is 1.
    EXPECT_EQ(list.Add(nullptr), 0u);
    list.Invoke(1);
    EXPECT_TRUE(list.Remove(first));
    EXPECT_FALSE(list.Remove(first));
    list.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
    EXPECT_EQ(list.Count(), 1u);
}

TEST(CallbackListTest, EditsDuringAnInvokeApplyFromTheNextOne) {
    CallbackList<> list;
    int selfCalls = 0;
    int addedCalls = 0;
    CallbackList<>::Handle self = 0;
    self = list.Add([&] {
        ++selfCalls;
        list.Remove(self);
        list.Add([&] { ++addedCalls; });
    });
    list.Invoke();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(addedCalls, 0);
    list.Invoke();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(addedCalls, 1);
}

} // namespace
