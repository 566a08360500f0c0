#include "core/process_manager.hpp"

#include "core/process.hpp"

#include <algorithm>
#include <utility>

namespace Zelmar::Core {

ProcessManager::ProcessManager() {
    processes.reserve(PROCESSES_CAPACITY);
    toRemove.reserve(PENDING_CAPACITY);
    toStart.reserve(PENDING_CAPACITY);
}

void ProcessManager::LaunchProcess(std::shared_ptr<Process> process) {
    if (!process) {
        return;
    }
    processes.push_back(process);
    process->Start();
}

void ProcessManager::UpdateProcesses(float dt) {
    // By index and re-reading the size: handlers may append while we walk.
    for (std::size_t i = 0; i < processes.size(); ++i) {
        // A local reference keeps the process alive even if a handler's launch
        // makes the list reallocate.
        const std::shared_ptr<Process> process = processes[i];
        if (process->State() == ProcessState::CANCELLED) {
            CancelProcess(process);
        } else if (process->State() == ProcessState::TERMINATED) {
            TerminateProcess(process);
        }
        process->Update(dt);
    }
    UpdateProcessList();
}

void ProcessManager::PauseProcesses(bool isPause) {
    for (std::size_t i = 0; i < processes.size(); ++i) {
        const std::shared_ptr<Process> process = processes[i];
        const ProcessState state = process->State();
        if (state != ProcessState::TERMINATED && state != ProcessState::CANCELLED) {
            process->Pause(isPause);
        }
    }
}

void ProcessManager::TerminateProcess(const std::shared_ptr<Process>& process) {
    process->OnTerminate();
    process->InvokeTerminateCallback();
    // A callback may have relaunched or cancelled it; only a process still
    // terminated leaves the list.
    if (process->State() == ProcessState::TERMINATED) {
        toRemove.push_back(process);
    }
    for (const auto& followUp : process->Attached()) {
        toStart.push_back(followUp);
    }
}

void ProcessManager::CancelProcess(const std::shared_ptr<Process>& process) {
    toRemove.push_back(process);
}

void ProcessManager::UpdateProcessList() {
    for (const auto& process : toRemove) {
        auto at = std::find(processes.begin(), processes.end(), process);
        if (at != processes.end()) {
            processes.erase(at);
        }
    }
    toRemove.clear();
    // By index: a launch runs OnBegin, whose handlers may reach this manager.
    for (std::size_t i = 0; i < toStart.size(); ++i) {
        LaunchProcess(toStart[i]);
    }
    toStart.clear();
}

} // namespace Zelmar::Core
