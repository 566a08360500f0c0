/*
 * Checks how the event bus registers, finds and calls handlers. A handler is known by its event
 * type together with a receiver and method, a free function, or a key; adding a known one changes
 * nothing, and removal needs only that identity. A raise goes to the handlers of the event's exact
 * runtime type in the order they were added, and changes made by a handler wait for the next
 * raise. Small receivers write their calls to a log that the tests compare, and the trace test
 * reads what raises leave in a file.
 */
#include "core/event_manager.hpp"

#include "engine/trace.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <stdexcept>
#include <string>
#include <vector>

using Zelmar::Core::EventDelegate;
using Zelmar::Core::EventManager;
using Zelmar::Core::GameEvent;

namespace {

struct AlphaEvent : GameEvent {
    int value = 0;
};
struct BetaEvent : GameEvent {};
// Derives from AlphaEvent to show that dispatch does not follow inheritance: handlers of the
// parent do not receive it.
struct AlphaChildEvent : AlphaEvent {};

// Records every call, in order, as "<name>:<kind>".
struct Probe {
    // Probes given the same log show the order of calls across receivers; without one, a probe
    // writes to its own. `log` may point into the probe itself, so a probe is not to be copied or
    // moved.
    explicit Probe(std::string probeName, std::vector<std::string>* sharedLog = nullptr)
        : name(std::move(probeName)), log(sharedLog ? sharedLog : &ownLog) {}

    void AlphaHandle(const AlphaEvent& e) {
        lastValue = e.value;
        log->push_back(name + ":A");
    }
    // Has the same signature as AlphaHandle, so the method alone tells the two handlers apart.
    void OtherAlphaHandle(const AlphaEvent&) { log->push_back(name + ":A2"); }
    void BetaHandle(const BetaEvent&) { log->push_back(name + ":B"); }
    // Takes the base event, which registers it for plain GameEvent records and not for the types
    // derived from it.
    void AnyHandle(const GameEvent&) { log->push_back(name + ":G"); }
    // A const method, to show that these can be registered too.
    void PeekHandle(const AlphaEvent&) const { log->push_back(name + ":peek"); }

    std::string name;
    std::vector<std::string> ownLog;
    std::vector<std::string>* log;
    // -1 means that no event has arrived yet.
    int lastValue = -1;
};

struct BaseReceiver {
    virtual ~BaseReceiver() = default;
    void AlphaHandle(const AlphaEvent&) { ++calls; }
    int calls = 0;
};
// Adds nothing of its own, so its handler is the inherited one.
struct DerivedReceiver final : BaseReceiver {};

// Shared by the whole file, so a test that uses it sets it to 0 first.
int freeCalls = 0;
void FreeAlphaHandle(const AlphaEvent&) { ++freeCalls; }

TEST(EventManagerTest, InstanceIsOneBusForTheProcess) {
    EXPECT_EQ(&EventManager::Instance(), &EventManager::Instance());
}

TEST(EventManagerTest, SameReceiverAndMethodRegisterOnceAndRemoveOnce) {
    EventManager bus;
    Probe p("p");
    bus.AddListener(&p, &Probe::AlphaHandle);
    // The same receiver and method, wrapped in a delegate by hand: both ways of adding give one
    // identity, so the count stays 1.
    bus.AddListener(EventDelegate<AlphaEvent>(&p, &Probe::AlphaHandle));
    EXPECT_EQ(bus.DelegateLookupCount(), 1u);

    AlphaEvent e;
    e.value = 7;
    bus.Raise(e);
    EXPECT_EQ(p.ownLog, std::vector<std::string>{"p:A"});
    EXPECT_EQ(p.lastValue, 7);

    bus.RemoveListener(&p, &Probe::AlphaHandle);
    EXPECT_EQ(bus.DelegateLookupCount(), 0u);
    bus.Raise(e);
    EXPECT_EQ(p.ownLog.size(), 1u);
}

// One receiver counts once for each method it registers: `a` twice and `b` once make 3 for
// AlphaEvent. The BetaEvent handler is counted apart.
TEST(EventManagerTest, ListenerCountIsPerExactKind) {
    EventManager bus;
    Probe a("a");
    Probe b("b");
    bus.AddListener(&a, &Probe::AlphaHandle);
    bus.AddListener(&a, &Probe::OtherAlphaHandle);
    bus.AddListener(&b, &Probe::AlphaHandle);
    bus.AddListener(&b, &Probe::BetaHandle);
    EXPECT_EQ(bus.ListenerCount<AlphaEvent>(), 3u);
    EXPECT_EQ(bus.ListenerCount<BetaEvent>(), 1u);
    EXPECT_EQ(bus.ListenerCount<AlphaChildEvent>(), 0u) << "a derived kind is its own kind";
    bus.RemoveListener(&a, &Probe::AlphaHandle);
    bus.RemoveListener(&b, &Probe::BetaHandle);
    EXPECT_EQ(bus.ListenerCount<AlphaEvent>(), 2u);
    EXPECT_EQ(bus.ListenerCount<BetaEvent>(), 0u);
}

TEST(EventManagerTest, IdentityIsReceiverAndMethodTogether) {
    EventManager bus;
    std::vector<std::string> log;
    Probe p("p", &log);
    Probe q("q", &log);
    bus.AddListener(&p, &Probe::AlphaHandle);
    bus.AddListener(&q, &Probe::AlphaHandle);
    bus.AddListener(&p, &Probe::OtherAlphaHandle);
    bus.AddListener(&p, &Probe::PeekHandle);
    // Three methods on `p` and one on `q`. Removing the one on `q` must leave `p`, which shares
    // its method, untouched.
    EXPECT_EQ(bus.DelegateLookupCount(), 4u);

    bus.RemoveListener(&q, &Probe::AlphaHandle);
    bus.Raise(AlphaEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"p:A", "p:A2", "p:peek"}));
}

TEST(EventManagerTest, InheritedMethodIsTheSameHandlerThroughAnyReceiverType) {
    EventManager bus;
    DerivedReceiver r;
    bus.AddListener(&r, &BaseReceiver::AlphaHandle);
    // The same object through a pointer to its base. Were the pointer's type part of the identity,
    // the handler would be called twice.
    bus.AddListener(static_cast<BaseReceiver*>(&r), &BaseReceiver::AlphaHandle);
    EXPECT_EQ(bus.DelegateLookupCount(), 1u);
    bus.Raise(AlphaEvent{});
    EXPECT_EQ(r.calls, 1);
}

TEST(EventManagerTest, FreeFunctionsAndKeyedCallablesHaveTheirOwnIdentity) {
    EventManager bus;
    freeCalls = 0;
    int lambdaCalls = 0;
    int keyA = 0;
    int keyB = 0;
    bus.AddListener(EventDelegate<AlphaEvent>(&FreeAlphaHandle));
    bus.AddListener(EventDelegate<AlphaEvent>(&FreeAlphaHandle));
    bus.AddListener(EventDelegate<AlphaEvent>(&keyA, [&](const AlphaEvent&) { ++lambdaCalls; }));
    // Same key, another callable: still the handler registered under keyA.
    bus.AddListener(EventDelegate<AlphaEvent>(&keyA, [&](const AlphaEvent&) { lambdaCalls += 100; }));
    bus.AddListener(EventDelegate<AlphaEvent>(&keyB, [&](const AlphaEvent&) { lambdaCalls += 10; }));
    // The free function once and the two keys once each.
    EXPECT_EQ(bus.DelegateLookupCount(), 3u);

    bus.Raise(AlphaEvent{});
    EXPECT_EQ(freeCalls, 1);
    // 1 from the first callable under keyA and 10 from keyB; the callable that adds 100 was
    // dropped, since its key was taken.
    EXPECT_EQ(lambdaCalls, 11);

    // Only the key matters for a removal, so the callable may be null. The next raise then adds
    // just the 10 from keyB, giving 21.
    bus.RemoveListener(EventDelegate<AlphaEvent>(&keyA, nullptr));
    bus.RemoveListener(EventDelegate<AlphaEvent>(&FreeAlphaHandle));
    bus.Raise(AlphaEvent{});
    EXPECT_EQ(freeCalls, 1);
    EXPECT_EQ(lambdaCalls, 21);
}

// The event type is part of the identity, so one address can serve as key for both, and removing
// one leaves the other.
TEST(EventManagerTest, SameKeyForAnotherKindIsAnotherHandler) {
    EventManager bus;
    int key = 0;
    bus.AddListener(EventDelegate<AlphaEvent>(&key, [](const AlphaEvent&) {}));
    bus.AddListener(EventDelegate<BetaEvent>(&key, [](const BetaEvent&) {}));
    EXPECT_EQ(bus.DelegateLookupCount(), 2u);
    bus.RemoveListener(EventDelegate<BetaEvent>(&key, nullptr));
    EXPECT_EQ(bus.DelegateLookupCount(), 1u);
}

// The events are raised through a reference to GameEvent, so the bus must go by the runtime type.
// The child event finds no handler, although both its parent type and GameEvent have one.
TEST(EventManagerTest, DeliversToTheExactKindInRegistrationOrder) {
    EventManager bus;
    std::vector<std::string> log;
    Probe h1("h1", &log);
    Probe h2("h2", &log);
    Probe h3("h3", &log);
    Probe base("base", &log);
    bus.AddListener(&h1, &Probe::AlphaHandle);
    bus.AddListener(&h2, &Probe::BetaHandle);
    bus.AddListener(&h3, &Probe::AlphaHandle);
    bus.AddListener(&base, &Probe::AnyHandle);

    struct Case {
        const GameEvent* record;
        std::vector<std::string> expected;
    };
    const AlphaEvent alpha;
    const BetaEvent beta;
    const AlphaChildEvent child;
    const GameEvent plain;
    const Case cases[] = {
        {&alpha, {"h1:A", "h3:A"}},
        {&beta, {"h2:B"}},
        {&child, {}},
        {&plain, {"base:G"}},
    };
    for (const Case& c : cases) {
        log.clear();
        bus.Raise(*c.record);
        // GameEvent has virtual methods, so typeid names the actual event and not the base it is
        // raised through.
        EXPECT_EQ(log, c.expected) << typeid(*c.record).name();
    }
}

TEST(EventManagerTest, RemovingOneHandlerKeepsTheOthersInOrder) {
    EventManager bus;
    std::vector<std::string> log;
    Probe a("a", &log);
    Probe b("b", &log);
    Probe c("c", &log);
    bus.AddListener(&a, &Probe::AlphaHandle);
    bus.AddListener(&b, &Probe::AlphaHandle);
    bus.AddListener(&c, &Probe::AlphaHandle);
    bus.RemoveListener(&b, &Probe::AlphaHandle);
    // Adding a removed handler puts it at the end and not back in its old place, so `b` is now
    // called after `c`.
    bus.AddListener(&b, &Probe::AlphaHandle);
    bus.Raise(AlphaEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"a:A", "c:A", "b:A"}));
}

TEST(EventManagerTest, RemovingUnknownHandlersAndRaisingUnheardKindsIsHarmless) {
    EventManager bus;
    Probe p("p");
    bus.RemoveListener(&p, &Probe::AlphaHandle);
    bus.Raise(BetaEvent{});
    bus.AddListener(&p, &Probe::AlphaHandle);
    // A known receiver with a method it never registered matches nothing, so its real handler
    // stays.
    bus.RemoveListener(&p, &Probe::OtherAlphaHandle);
    EXPECT_EQ(bus.DelegateLookupCount(), 1u);
    EXPECT_TRUE(p.ownLog.empty());
}

// Removes itself (or another handler, or adds one) from inside its own call.
struct Editor {
    // The handlers use `bus`, and the two below also `late`; both start null, so a test sets what
    // its handler needs before raising.
    void SelfRemovingHandle(const AlphaEvent&) {
        ++calls;
        bus->RemoveListener(this, &Editor::SelfRemovingHandle);
    }
    void AddingHandle(const AlphaEvent&) {
        ++calls;
        bus->AddListener(late, &Probe::AlphaHandle);
    }
    void RemovingOtherHandle(const AlphaEvent&) {
        ++calls;
        bus->RemoveListener(late, &Probe::AlphaHandle);
    }
    EventManager* bus = nullptr;
    Probe* late = nullptr;
    int calls = 0;
};

TEST(EventManagerTest, HandlerRemovingItselfIsCalledThisRaiseButNotTheNext) {
    EventManager bus;
    Editor editor;
    editor.bus = &bus;
    Probe after("after");
    bus.AddListener(&editor, &Editor::SelfRemovingHandle);
    bus.AddListener(&after, &Probe::AlphaHandle);

    // The removal takes effect in the table at once, so the count is already 1 after this raise,
    // and the handler after the removed one is still called.
    bus.Raise(AlphaEvent{});
    EXPECT_EQ(editor.calls, 1);
    EXPECT_EQ(after.ownLog.size(), 1u);
    EXPECT_EQ(bus.DelegateLookupCount(), 1u);

    bus.Raise(AlphaEvent{});
    EXPECT_EQ(editor.calls, 1);
    EXPECT_EQ(after.ownLog.size(), 2u);
}

TEST(EventManagerTest, ChangesMadeDuringARaiseApplyFromTheNextRaise) {
    EventManager bus;
    Probe late("late");
    Editor adder;
    adder.bus = &bus;
    adder.late = &late;
    bus.AddListener(&adder, &Editor::AddingHandle);
    bus.Raise(AlphaEvent{});
    EXPECT_TRUE(late.ownLog.empty());
    // The handler added by the first raise is called now. The adder runs again too, but its second
    // add finds the probe registered and changes nothing.
    bus.Raise(AlphaEvent{});
    EXPECT_EQ(late.ownLog.size(), 1u);

    // Removed by an earlier handler of the same raise: still called this once.
    bus.RemoveListener(&adder, &Editor::AddingHandle);
    Editor remover;
    remover.bus = &bus;
    remover.late = &late;
    // Takes the probe out and adds it again behind the remover, so that the remover runs first and
    // the case is really tested.
    bus.RemoveListener(&late, &Probe::AlphaHandle);
    bus.AddListener(&remover, &Editor::RemovingOtherHandle);
    bus.AddListener(&late, &Probe::AlphaHandle);
    bus.Raise(AlphaEvent{});
    EXPECT_EQ(late.ownLog.size(), 2u);
    bus.Raise(AlphaEvent{});
    EXPECT_EQ(late.ownLog.size(), 2u);
}

// The handler before the throw has run and the one after it is not reached. The bus keeps all
// three handlers, so a throw does not unregister the one that threw.
TEST(EventManagerTest, ExceptionFromAHandlerEndsTheDispatchAndReachesTheRaiser) {
    EventManager bus;
    Probe before("before");
    Probe after("after");
    int key = 0;
    bus.AddListener(&before, &Probe::AlphaHandle);
    bus.AddListener(EventDelegate<AlphaEvent>(&key, [](const AlphaEvent&) { throw std::runtime_error("boom"); }));
    bus.AddListener(&after, &Probe::AlphaHandle);

    EXPECT_THROW(bus.Raise(AlphaEvent{}), std::runtime_error);
    EXPECT_EQ(before.ownLog.size(), 1u);
    EXPECT_TRUE(after.ownLog.empty());
    EXPECT_EQ(bus.DelegateLookupCount(), 3u);
}

} // namespace

namespace {

// Gives an empty string if the file cannot be opened, in which case the searches in the test fail.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Supplies its own name and fields for the trace. The name carries its namespaces, while the trace
// is expected to show just the last part, TracedLevelEvent.
struct DescribedEvent final : GameEvent {
    int level = 0;
    const char* TypeName() const override { return "Zelmar::Core::TracedLevelEvent"; }
    void Describe(nlohmann::json& fields) const override { fields["level"] = level; }
};

TEST(EventManagerTraceTest, EveryRaiseIsTracedWhetherOrNotAnyoneListens) {
    const auto path = std::filesystem::temp_directory_path() / "core_event_manager_trace.jsonl";
    ASSERT_TRUE(engine::Trace::Open(path));
    EventManager bus;
    Probe p("p");
    bus.AddListener(&p, &Probe::AlphaHandle);
    bus.Raise(AlphaEvent{});
    bus.Raise(BetaEvent{});
    DescribedEvent described;
    described.level = 4;
    bus.Raise(described);
    // Closed before reading, so that the file holds all that was traced.
    engine::Trace::Close();
    const std::string text = ReadAll(path);
    // Removed before the checks, so a failing check does not leave the file behind.
    std::filesystem::remove(path);
    EXPECT_NE(text.find(R"("kind":"bus","type":"AlphaEvent")"), std::string::npos) << text;
    // BetaEvent has no listener on this bus, so its line shows that tracing does not depend on
    // one.
    EXPECT_NE(text.find(R"("kind":"bus","type":"BetaEvent")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("level":4)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("type":"TracedLevelEvent")"), std::string::npos) << text;
    EXPECT_EQ(p.ownLog.size(), 1u);
}

} // namespace

namespace {

// Handlers come back on the same receiver and method when pooled objects
// are reused; a keyed handler comes back with whatever callable it is given.
TEST(EventManagerTest, AHandlerAddedAgainAfterItsRemovalIsCalledOnceInItsNewPlace) {
    EventManager bus;
    std::vector<std::string> log;
    Probe first("first", &log);
    Probe second("second", &log);
    // The rounds share one bus, so anything a removal left behind would show up later as an extra
    // call, a wrong order or a wrong count.
    for (int round = 0; round < 3; ++round) {
        bus.AddListener(&first, &Probe::AlphaHandle);
        bus.AddListener(&second, &Probe::AlphaHandle);
        // `first` was added first, but leaving and coming back moves it behind `second`.
        bus.RemoveListener(&first, &Probe::AlphaHandle);
        bus.AddListener(&first, &Probe::AlphaHandle);
        bus.AddListener(&first, &Probe::AlphaHandle); // already there: no second call
        AlphaEvent e;
        // A different value each round shows that the handler gets the event of this raise.
        e.value = round;
        bus.Raise(e);
        EXPECT_EQ(log, (std::vector<std::string>{"second:A", "first:A"})) << "round " << round;
        EXPECT_EQ(first.lastValue, round);
        EXPECT_EQ(bus.ListenerCount<AlphaEvent>(), 2u);
        log.clear();
        bus.RemoveListener(&first, &Probe::AlphaHandle);
        bus.RemoveListener(&second, &Probe::AlphaHandle);
        bus.Raise(e);
        EXPECT_TRUE(log.empty()) << "round " << round;
        // Both handlers are gone, so the next round starts from an empty bus.
        EXPECT_EQ(bus.DelegateLookupCount(), 0u);
    }
}

// A second callable is ignored while its key is registered; once the key has been removed, the new
// callable takes effect and the old one is not called again.
TEST(EventManagerTest, AKeyedHandlerAddedAgainCallsItsNewCallable) {
    EventManager bus;
    int key = 0;
    std::vector<std::string> calls;
    bus.AddListener(EventDelegate<AlphaEvent>(&key, [&calls](const AlphaEvent&) { calls.push_back("old"); }));
    bus.RemoveListener(EventDelegate<AlphaEvent>(&key, nullptr));
    bus.AddListener(EventDelegate<AlphaEvent>(&key, [&calls](const AlphaEvent&) { calls.push_back("new"); }));
    bus.Raise(AlphaEvent{});
    EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
}

} // namespace
