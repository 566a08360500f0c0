/*
 * Pins down the order in which the scheduler drives processes through launch, update, termination,
 * cancellation, follow-ups and pausing. Probe processes append each hook call to one journal,
 * which is compared with an exact sequence, so a changed order fails just like a missing call.
 * Terminating a process only marks it: its hook, callbacks, last update and removal come with the
 * next UpdateProcesses pass. Tests therefore clear the journal just before the pass they examine.
 */
#include "core/process.hpp"
#include "core/process_manager.hpp"

#include "engine/log.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Zelmar::Core::Process;
using Zelmar::Core::ProcessManager;
using Zelmar::Core::ProcessState;

namespace {

// Writes "<name>.<hook>" into a shared journal for every hook the scheduler calls.
class ProbeProcess final : public Process {
public:
    ProbeProcess(std::string probeName, std::vector<std::string>& sharedJournal)
        : name(std::move(probeName)), journal(sharedJournal) {}

    void Update(float /*dt*/) override {
        journal.push_back(name + ".Update");
        // Runs after the journal entry, so whatever the callback sets off is recorded behind this
        // Update.
        if (onUpdate) {
            onUpdate();
        }
    }
    void Pause(bool isPause) override { journal.push_back(name + (isPause ? ".Pause(true)" : ".Pause(false)")); }
    void OnBegin() override { journal.push_back(name + ".OnBegin"); }
    void OnTerminate() override { journal.push_back(name + ".OnTerminate"); }

    // Optional. Lets a test act on the scheduler from inside a running pass.
    std::function<void()> onUpdate;

private:
    std::string name;
    // Held by reference, so the journal must outlive the process. The tests declare it first,
    // which makes it the last local to be destroyed.
    std::vector<std::string>& journal;
};

// Compares pointers, so it looks for this very process and not for one with the same name.
bool Listed(const ProcessManager& manager, const std::shared_ptr<Process>& p) {
    const auto& list = manager.Processes();
    return std::find(list.begin(), list.end(), p) != list.end();
}

TEST(ProcessManagerTest, LaunchStartsAtOnce) {
    std::vector<std::string> journal;
    ProcessManager manager;
    auto p = std::make_shared<ProbeProcess>("p", journal);
    EXPECT_EQ(p->State(), ProcessState::CREATED);
    manager.LaunchProcess(p);
    EXPECT_EQ(p->State(), ProcessState::STARTED);
    // The hook has already run although no update pass has: launching calls it directly.
    EXPECT_EQ(journal, std::vector<std::string>{"p.OnBegin"});
    EXPECT_TRUE(Listed(manager, p));
}

TEST(ProcessManagerTest, TerminationRunsHooksCallbacksAndALastUpdateThenRemoves) {
    std::vector<std::string> journal;
    ProcessManager manager;
    auto p = std::make_shared<ProbeProcess>("p", journal);
    p->AddTerminateCallback([&] { journal.push_back("callback1"); });
    p->AddTerminateCallback([&] { journal.push_back("callback2"); });
    manager.LaunchProcess(p);
    p->Terminate();
    // Drops the launch entry, so the journal shows the coming pass alone.
    journal.clear();
    manager.UpdateProcesses(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.OnTerminate", "callback1", "callback2", "p.Update"}));
    EXPECT_FALSE(Listed(manager, p));
}

TEST(ProcessManagerTest, CancellationSkipsTerminationButNotTheLastUpdate) {
    std::vector<std::string> journal;
    ProcessManager manager;
    auto p = std::make_shared<ProbeProcess>("p", journal);
    auto followUp = std::make_shared<ProbeProcess>("f", journal);
    p->Attach(followUp);
    bool called = false;
    p->AddTerminateCallback([&] { called = true; });
    manager.LaunchProcess(p);

    auto sink = std::make_shared<engine::MemoryLogSink>();
    // Attached only around Cancel, so the message has to come from that call itself and not from
    // the later pass.
    engine::Log::AddSink(sink);
    p->Cancel();
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(sink->Count(engine::LogLevel::Info, "count down Cancel"), 1);

    journal.clear();
    manager.UpdateProcesses(0.1f);
    // A second pass would expose a follow-up that starts late or a cancelled process that is still
    // being updated. The journal must gain nothing from it.
    manager.UpdateProcesses(0.1f);
    EXPECT_EQ(journal, std::vector<std::string>{"p.Update"});
    EXPECT_FALSE(called);
    EXPECT_TRUE(manager.Processes().empty());
}

TEST(ProcessManagerTest, FollowUpsStartAtTheEndOfThePassInAttachmentOrder) {
    std::vector<std::string> journal;
    ProcessManager manager;
    auto p = std::make_shared<ProbeProcess>("p", journal);
    auto first = std::make_shared<ProbeProcess>("first", journal);
    auto second = std::make_shared<ProbeProcess>("second", journal);
    p->Attach(first);
    p->Attach(second);
    manager.LaunchProcess(p);
    p->Terminate();
    journal.clear();

    manager.UpdateProcesses(0.1f);
    // The follow-ups begin after p's last Update and get no Update of their own yet. Their first
    // one comes in the next pass.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.OnTerminate", "p.Update", "first.OnBegin", "second.OnBegin"}));
    EXPECT_EQ(first->State(), ProcessState::STARTED);

    journal.clear();
    manager.UpdateProcesses(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"first.Update", "second.Update"}));
}

TEST(ProcessManagerTest, ProcessLaunchedDuringAPassIsReachedInThatPass) {
    std::vector<std::string> journal;
    ProcessManager manager;
    auto p = std::make_shared<ProbeProcess>("p", journal);
    auto late = std::make_shared<ProbeProcess>("late", journal);
    // The scheduler accepts the same process twice, so without this guard a further Update of p
    // would launch it again.
    bool launched = false;
    p->onUpdate = [&] {
        if (!launched) {
            launched = true;
            manager.LaunchProcess(late);
        }
    };
    manager.LaunchProcess(p);
    journal.clear();
    // The list grows while the pass is walking through it. The walk has to survive that and still
    // reach the new entry.
    manager.UpdateProcesses(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Update", "late.OnBegin", "late.Update"}));
}

TEST(ProcessManagerTest, CallbackThatRelaunchesKeepsTheProcessListed) {
    std::vector<std::string> journal;
    ProcessManager manager;
    auto p = std::make_shared<ProbeProcess>("p", journal);
    // Captures the local pointer by reference. A copy of it stored in p's own callback list would
    // make p keep itself alive.
    p->AddTerminateCallback([&] { p->Start(); });
    manager.LaunchProcess(p);
    p->Terminate();
    manager.UpdateProcesses(0.1f);
    // Start puts the state back to STARTED in the middle of termination, so p no longer counts as
    // finished when the pass decides what to remove.
    EXPECT_TRUE(Listed(manager, p));
    EXPECT_EQ(p->State(), ProcessState::STARTED);
}

TEST(ProcessManagerTest, PauseSkipsTerminatedAndCancelledProcesses) {
    std::vector<std::string> journal;
    ProcessManager manager;
    auto running = std::make_shared<ProbeProcess>("running", journal);
    auto terminated = std::make_shared<ProbeProcess>("terminated", journal);
    auto cancelled = std::make_shared<ProbeProcess>("cancelled", journal);
    manager.LaunchProcess(running);
    manager.LaunchProcess(terminated);
    manager.LaunchProcess(cancelled);
    terminated->Terminate();
    cancelled->Cancel();
    journal.clear();
    // No pass has run since Terminate and Cancel, so both processes are still listed and have to
    // be skipped because of their state.
    manager.PauseProcesses(true);
    manager.PauseProcesses(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"running.Pause(true)", "running.Pause(false)"}));
}

TEST(ProcessManagerTest, ProcessLaunchedTwiceAdvancesTwicePerPass) {
    std::vector<std::string> journal;
    ProcessManager manager;
    auto p = std::make_shared<ProbeProcess>("p", journal);
    manager.LaunchProcess(p);
    manager.LaunchProcess(p);
    journal.clear();
    manager.UpdateProcesses(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Update", "p.Update"}));
    // Both list entries point at one process with one state, so a single Terminate clears them
    // both in the same pass.
    p->Terminate();
    manager.UpdateProcesses(0.1f);
    EXPECT_TRUE(manager.Processes().empty());
}

TEST(ProcessManagerTest, SchedulerKeepsAProcessItsOwnerDropped) {
    std::vector<std::string> journal;
    ProcessManager manager;
    // No variable of the test holds this process after the statement, so it lives on through the
    // scheduler's own reference.
    manager.LaunchProcess(std::make_shared<ProbeProcess>("orphan", journal));
    journal.clear();
    manager.UpdateProcesses(0.1f);
    EXPECT_EQ(journal, std::vector<std::string>{"orphan.Update"});
}

} // namespace
