#pragma once

#include "engine/input/control_path.hpp"
#include "engine/math/vector2.hpp"

#include <cstdint>
#include <filesystem>

namespace engine {

// Writes the live device input (`--record FILE`) in the format ScriptedInput
// reads: one JSON line per control change, with the frame whose poll applied
// it; pointer positions are written in the reference space of PointerSpace,
// so a recording made in a window replays headless and back. Changes made by scripted input and by on-screen controls are not
// written (the pointer presses that drive on-screen controls are). Lines are
// flushed at the end of every poll, so a crash keeps what was played.
class InputRecorder final {
public:
    // Starts a new file (an existing one is replaced). False, with an error
    // line, when it cannot be created.
    static bool Open(const std::filesystem::path& path);
    static void Close();
    static bool IsOpen();

    // Called by the input system.
    static void Record(int64_t frame, ControlRef ref, Vector2 value);
    static void Flush();
};

} // namespace engine
