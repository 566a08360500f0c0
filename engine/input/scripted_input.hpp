#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace engine {

// Input played from a file (`--input FILE`): JSON lines, one control change
// each, applied at the start of the frame they name:
//
//   {"frame":120,"control":"<Keyboard>/d","value":1}
//   {"frame":121,"control":"<Pointer>/position","value":[540,960]}
//
// `frame` counts frames from 1 (Time::frameCount of the frame whose input
// poll applies the change); `value` is a number, or [x, y] for a whole 2D
// control. Pointer positions are in the UI's reference space (1080 × 1920,
// origin at the lower left, see PointerSpace) whatever the screen's size, so
// a script made headless plays the same in a window. Lines may come in any order (changes of one frame keep their
// order); blank lines and lines starting with '#' are skipped; a malformed
// line is skipped with a warning naming it. A change for a frame already
// past is applied at the next poll. InputRecorder writes this format.
class ScriptedInput final {
public:
    // False (with an error line) when the file cannot be read. Replaces any
    // script loaded before.
    static bool Load(const std::filesystem::path& path);
    // Reads the lines from text; the number of changes read.
    static size_t LoadFromString(std::string_view text, std::string_view sourceName = "scripted input");
    static void Clear();
    // Changes not applied yet.
    static size_t remaining();

    // Called by the input system: queues every change of frames up to `frame`.
    static void QueueUpTo(int64_t frame);
};

} // namespace engine
