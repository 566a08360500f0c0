#pragma once

#include "core/callback_list.hpp"
#include "core/process_state.hpp"

#include <memory>
#include <vector>

namespace Zelmar::Core {

// A timed activity advanced by a ProcessManager once per pass. Processes are
// shared between their owner and the scheduler, so an owner may drop its
// reference while the process is still listed.
//
// Terminate() and Cancel() only mark the process; the scheduler acts on the
// mark at its next pass (see ProcessManager::UpdateProcesses).
class Process {
public:
    using OnTerminateCallback = CallbackList<>::Function;
    using CallbackHandle = CallbackList<>::Handle;

    static constexpr int ATTACHED_CAPACITY = 5;

    Process();
    virtual ~Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Called once per scheduler pass, also in the pass that removes the process.
    virtual void Update(float dt) = 0;
    // The application was suspended (true) or resumed (false).
    virtual void Pause(bool isPause) = 0;
    // At launch, after the state became STARTED.
    virtual void OnBegin() = 0;
    // In the pass that handles a termination, before the terminate callbacks.
    virtual void OnTerminate() = 0;

    void Start();
    void Terminate();
    void Cancel();
    // Follow-ups are launched at the end of the pass that handles this
    // process's termination, in attachment order.
    void Attach(std::shared_ptr<Process> process);
    void InvokeTerminateCallback();

    CallbackHandle AddTerminateCallback(OnTerminateCallback callback);
    bool RemoveTerminateCallback(CallbackHandle handle);
    bool HasTerminateCallback() const { return !terminateCallback.Empty(); }

    ProcessState State() const { return state; }
    const std::vector<std::shared_ptr<Process>>& Attached() const { return attached; }

private:
    CallbackList<> terminateCallback;
    ProcessState state = ProcessState::CREATED;
    std::vector<std::shared_ptr<Process>> attached;
};

} // namespace Zelmar::Core
