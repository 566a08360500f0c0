// Feeds a scripted input file (`--input`) to its reader, then plays every
// change it read through the input system.
#include "engine/engine.hpp"
#include "engine/input/scripted_input.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::ScriptedInput;
    engine::Engine::Instance().Reset();
    const size_t read = ScriptedInput::LoadFromString(std::string_view(reinterpret_cast<const char*>(data), size));
    if (read > size) {
        __builtin_trap(); // each change takes at least one byte of its line
    }
    // Two frames: the first applies what the script holds for frame 1, the
    // rest is then queued at once, as a change for a frame long past would be.
    engine::Engine::Instance().Tick(1.0f / 60.0f);
    ScriptedInput::QueueUpTo(std::numeric_limits<int64_t>::max());
    engine::Engine::Instance().Tick(1.0f / 60.0f);
    if (ScriptedInput::remaining() != 0) {
        __builtin_trap();
    }
    ScriptedInput::Clear();
    engine::Engine::Instance().Reset();
    return 0;
}
