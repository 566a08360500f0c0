/*
 * State changes here are plain assignments that never check the previous state, so the last call
 * before a pass wins: Cancel after Terminate leaves CANCELLED, and the scheduler then removes the
 * process without OnTerminate, callbacks or follow-ups.
 */
#include "core/process.hpp"

#include "engine/log.hpp"

#include <utility>

namespace Zelmar::Core {

Process::Process() {
    attached.reserve(ATTACHED_CAPACITY);
}

void Process::Start() {
    // Set before OnBegin, so a Terminate or Cancel made inside OnBegin is not overwritten.
    state = ProcessState::STARTED;
    OnBegin();
}

void Process::Terminate() {
    state = ProcessState::TERMINATED;
}

void Process::Cancel() {
    engine::Log::Info("count down Cancel");
    state = ProcessState::CANCELLED;
}

void Process::Attach(std::shared_ptr<Process> process) {
    if (process) {
        attached.push_back(std::move(process));
    }
}

void Process::InvokeTerminateCallback() {
    terminateCallback.Invoke();
}

Process::CallbackHandle Process::AddTerminateCallback(OnTerminateCallback callback) {
    return terminateCallback.Add(std::move(callback));
}

bool Process::RemoveTerminateCallback(CallbackHandle handle) {
    return terminateCallback.Remove(handle);
}

} // namespace Zelmar::Core
