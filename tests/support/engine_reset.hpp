#pragma once

// The one start every engine-driven test makes: the engine reset, and the
// process-wide state beside it that a test asks to have put back.

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/resources.hpp"
#include "engine/settings.hpp"
#include "engine/wall_clock.hpp"

#include <cstdint>
#include <memory>
#include <optional>

namespace testsupport {

// What to put back besides the engine; everything left unset stays as the
// previous test left it.
struct EngineStart {
    // StoredSettings back to empty, in memory.
    bool settings = false;
    // The simulated wall clock, optionally at a given moment.
    bool simulatedClock = false;
    std::optional<engine::DateTime> clockAt;
    // The shared random generator seeded.
    std::optional<uint32_t> seed;
    std::optional<engine::LogLevel> logLevel;
    // Added to the log (a test's capture).
    std::shared_ptr<engine::LogSink> logSink;
    // Data read from the shipped data folder.
    bool shippedData = false;
};

inline void ResetEngine(const EngineStart& start = {}) {
    engine::Engine::Instance().Reset();
    if (start.settings) {
        engine::StoredSettings::Reset();
    }
    if (start.simulatedClock) {
        engine::WallClock::UseSimulated(true);
    }
    if (start.clockAt) {
        engine::WallClock::SetSimulated(*start.clockAt);
    }
    if (start.seed) {
        engine::Random::InitState(*start.seed);
    }
    if (start.logLevel) {
        engine::Log::SetMinimumLevel(*start.logLevel);
    }
    if (start.logSink) {
        engine::Log::AddSink(start.logSink);
    }
    if (start.shippedData) {
        engine::Resources::SetDataDirectory(STARHOP_SOURCE_DATA_DIR);
    }
}

} // namespace testsupport
