#pragma once

#include <memory>
#include <vector>

namespace Zelmar::Core {

class Process;

// A cooperative scheduler its owner advances once per frame. Handlers called
// from inside a pass may launch, cancel or terminate processes; a process
// launched during a pass is reached in that same pass, and removals and
// follow-up launches wait for the end of the pass.
class ProcessManager final {
public:
    static constexpr int PROCESSES_CAPACITY = 100;
    static constexpr int PENDING_CAPACITY = 20;

    ProcessManager();
    ProcessManager(const ProcessManager&) = delete;
    ProcessManager& operator=(const ProcessManager&) = delete;

    // Lists the process and starts it at once (a countdown reports its first
    // value inside this call). The list is not searched: launching a process
    // that is still listed makes it advance twice per pass.
    void LaunchProcess(std::shared_ptr<Process> process);
    // One pass: handles cancellations and terminations, advances every listed
    // process by dt, then applies removals and launches follow-ups.
    void UpdateProcesses(float dt);
    // Forwards to every listed process that is neither terminated nor cancelled.
    void PauseProcesses(bool isPause);

    // Steps of a pass.
    void TerminateProcess(const std::shared_ptr<Process>& process);
    void CancelProcess(const std::shared_ptr<Process>& process);
    void UpdateProcessList();

    const std::vector<std::shared_ptr<Process>>& Processes() const { return processes; }

private:
    std::vector<std::shared_ptr<Process>> processes;
    std::vector<std::shared_ptr<Process>> toRemove;
    std::vector<std::shared_ptr<Process>> toStart;
};

} // namespace Zelmar::Core
