/*
 * Pins down how a signal treats its listeners: they run in the order they were added, are removed
 * by the id that Add returned, and may change the list or destroy the signal while it is being
 * invoked.
 */
#include "engine/input/signal.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Signal;

namespace {

TEST(SignalTest, ListenersRunInOrderAndCanBeRemoved) {
    Signal<int> s;
    std::vector<std::string> calls;
    s.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    int b = s.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    s.Invoke(1);
    EXPECT_TRUE(s.Remove(b));
    EXPECT_FALSE(s.Remove(b));
    // A null listener is refused with 0 and not stored, so Count ends at 1.
    EXPECT_EQ(s.Add(nullptr), 0);
    s.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
    EXPECT_EQ(s.Count(), 1);
}

TEST(SignalTest, ChangesDuringInvokeTakeEffectSafely) {
    Signal<> s;
    std::vector<std::string> calls;
    // Captured by reference, because the first listener needs an id that is assigned only after it
    // has been added.
    int second = 0;
    s.Add([&] {
        calls.push_back("first");
        s.Remove(second);                         // skipped in this round
        s.Add([&] { calls.push_back("added"); }); // runs from the next round
    });
    second = s.Add([&] { calls.push_back("second"); });
    s.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    calls.clear();
    // This round's first listener adds another "added", which waits for a third round, so only one
    // appears.
    s.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(SignalTest, ListenerMayDestroyTheSignal) {
    auto s = std::make_unique<Signal<>>();
    int later = 0;
    // Destroys the list that Invoke is walking, so Invoke must notice and stop before the next
    // listener.
    s->Add([&] { s.reset(); });
    s->Add([&] { ++later; });
    s->Invoke();
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(later, 0);
}

TEST(SignalTest, NestedInvokeThatDestroysStopsBothLevels) {
    auto s = std::make_unique<Signal<int>>();
    std::vector<int> seen;
    s->Add([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) {
            s->Invoke(1);
        } else {
            s.reset();
        }
    });
    s->Add([&](int depth) { seen.push_back(100 + depth); });
    s->Invoke(0);
    // The outer call logs 0 and the nested one logs 1 and destroys the signal. An entry of 101
    // would mean that the nested call went on, and 100 that the outer one did.
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

} // namespace
