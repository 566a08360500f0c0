/*
 * Runs one scheduler pass per frame; while stopped, cancelled processes stay listed too.
 */
#include "core/process_rythmer.hpp"

#include "engine/time.hpp"

namespace Zelmar::Core {

void ProcessRythmer::Update() {
    if (isRunning) {
        processManager.UpdateProcesses(engine::Time::deltaTime);
    }
}

} // namespace Zelmar::Core
