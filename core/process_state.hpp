/*
 * Lifecycle marks that Process sets and ProcessManager reads to choose its handling.
 */
#pragma once

namespace Zelmar::Core {

enum class ProcessState : int {
    CREATED = 0,
    STARTED = 1,
    TERMINATED = 2,
    CANCELLED = 3,
};

} // namespace Zelmar::Core
