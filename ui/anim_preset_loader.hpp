#pragma once

#include <string_view>

namespace Zelmar::UI {

// Reads the authored animation presets (one AnimData per JSON file, see
// AnimJson) from a folder under the data directory and stores each in the
// resource store, In and Out under their own paths. A file that cannot be
// read or parsed is skipped with an error line; a bad field is reported as a
// warning and keeps its default.
class AnimPresetLoader final {
public:
    static constexpr std::string_view DEFAULT_FOLDER = "ui/animations";

    // Number of presets stored. Files are read in path order, so a later
    // file with the same category, name and type replaces an earlier one.
    static int LoadFolder(std::string_view relativeFolder = DEFAULT_FOLDER);
    // One preset from JSON text; `source` names it in log lines.
    static bool LoadText(std::string_view text, std::string_view source);
};

} // namespace Zelmar::UI
