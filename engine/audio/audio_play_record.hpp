#pragma once

#include <cstdint>
#include <string>

namespace engine {

// One sound the audio system started, kept for tests and the trace.
struct AudioPlayRecord {
    std::string clip;
    float volume = 1.0f; // the caller's volume, before the channel volumes
    float pitch = 1.0f;
    bool loop = false;
    bool music = false;
    int64_t frame = 0;
};

} // namespace engine
