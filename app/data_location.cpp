/*
 * Finds the default data folders from the real path of the running executable, which Linux exposes
 * as /proc/self/exe. A candidate is taken only when a known marker file is found in it. If the
 * link cannot be read or no candidate qualifies, the fallback is returned without checking that it
 * exists.
 */
#include "app/data_location.hpp"

#include "ui/texts.hpp"

#include <system_error>

namespace app {

// Two steps up drop the file name and its folder: /usr/bin/starhop gives /usr/share/starhop/data.
std::filesystem::path DataLocation::InstalledBeside(const std::filesystem::path& executable) {
    return executable.parent_path().parent_path() / "share" / "starhop" / "data";
}

bool DataLocation::LooksLikeData(const std::filesystem::path& dir) {
    std::error_code ignored;
    // With the error code passed, an unreadable path gives false instead of throwing.
    return std::filesystem::is_regular_file(
        dir / Zelmar::UI::Texts::FileOf(Zelmar::UI::Texts::FALLBACK_LANGUAGE), ignored);
}

std::filesystem::path DataLocation::Default() {
    std::error_code error;
    // The executable's own path, links resolved, wherever it was started from.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed = InstalledBeside(self);
        if (LooksLikeData(installed)) {
            return installed;
        }
    }
    return STARHOP_DEFAULT_DATA_DIR;
}

std::filesystem::path DataLocation::BakedDefault() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        for (const std::filesystem::path& dir :
             {self.parent_path() / "baked", self.parent_path().parent_path() / "share" / "starhop" / "baked"}) {
            std::error_code ignored;
            if (std::filesystem::is_regular_file(dir / "pictures.json", ignored)) {
                return dir;
            }
        }
    }
#ifdef STARHOP_DEFAULT_BAKED_DIR
    return STARHOP_DEFAULT_BAKED_DIR;
#else
    return self.parent_path() / "baked";
#endif
}

} // namespace app
