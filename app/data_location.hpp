#pragma once

#include <filesystem>

namespace app {

// Where the authored data is when --data-dir does not say: beside an
// installed game (../share/starhop/data from the folder of the executable,
// as `cmake --install` lays it out), else the data folder of the source
// tree the game was built from.
class DataLocation final {
public:
    static std::filesystem::path Default();
    // The installed place for an executable at `executable`, whether or not
    // it exists.
    static std::filesystem::path InstalledBeside(const std::filesystem::path& executable);
    // Where the pictures baked from the data are (see platform::BakedArt):
    // beside the executable of a build tree (baked/), else beside an
    // installed game (../share/starhop/baked), else the build's own.
    static std::filesystem::path BakedDefault();
    // The data of a folder holds its text files; a stray empty folder does not count.
    static bool LooksLikeData(const std::filesystem::path& dir);

    DataLocation() = delete;
};

} // namespace app
