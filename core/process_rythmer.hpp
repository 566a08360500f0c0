#pragma once

#include "core/process_manager.hpp"

#include "engine/behaviour.hpp"

namespace Zelmar::Core {

// A behaviour that owns a scheduler and advances it by the frame's game time
// every frame while it is running (the default).
class ProcessRythmer final : public engine::Behaviour {
public:
    ProcessManager& Manager() { return processManager; }
    bool IsRunning() const { return isRunning; }
    void SetRunning(bool running) { isRunning = running; }

protected:
    void Update() override;

private:
    ProcessManager processManager;
    bool isRunning = true;
};

} // namespace Zelmar::Core
