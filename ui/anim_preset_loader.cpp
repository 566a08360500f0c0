/*
 * Turns preset files into registered AnimData records. LoadFolder gathers the .json files of a
 * folder and its subfolders, then passes each text to LoadText, which parses it, fills a preset,
 * logs the faults and registers the result. A file that fails is logged and does not stop the
 * others.
 */
#include "ui/anim_preset_loader.hpp"

#include "ui/anim_data.hpp"
#include "ui/anim_json.hpp"
#include "ui/ui_animator_util.hpp"

#include "engine/json_reader.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace Zelmar::UI {

int AnimPresetLoader::LoadFolder(std::string_view relativeFolder) {
    namespace fs = std::filesystem;
    const fs::path folder = engine::Resources::DataDirectory() / fs::path(std::string(relativeFolder));
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        engine::Log::Error("No animation preset folder " + folder.string());
        return 0;
    }
    std::vector<fs::path> files;
    // The error_code overloads report failures without throwing. If the walk breaks off, the error
    // is logged and the files gathered so far are still loaded.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            files.push_back(it->path());
        }
    }
    if (ec) {
        engine::Log::Error("Cannot list animation presets in " + folder.string() + ": " + ec.message());
    }
    // Directory iteration order is unspecified, so sorting makes it repeatable which of two
    // duplicate presets wins.
    std::sort(files.begin(), files.end());

    int loaded = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            engine::Log::Error("Cannot read animation preset " + file.string());
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        // Named as under the data folder, like every other data file.
        const fs::path named = file.lexically_relative(engine::Resources::DataDirectory());
        // lexically_relative gives an empty path when no relative form exists; the full path then
        // names the file.
        if (LoadText(text.str(), named.empty() ? file.string() : named.generic_string())) {
            ++loaded;
        }
    }
    return loaded;
}

bool AnimPresetLoader::LoadText(std::string_view text, std::string_view source) {
    std::vector<engine::JsonFault> faults;
    engine::JsonReader reader(std::string(source), faults);
    const std::optional<nlohmann::json> root = reader.Parse(text, false);
    // Without a parsed root nothing can be loaded, so these faults are errors. The ones logged
    // further down are warnings, because the preset may still register.
    if (!root) {
        for (const engine::JsonFault& fault : faults) {
            engine::Log::Error("Animation preset " + fault.Text());
        }
        return false;
    }
    auto preset = std::make_shared<AnimData>();
    const bool read = AnimJson::ReadAnimData(*root, *preset, reader);
    for (const engine::JsonFault& fault : faults) {
        engine::Log::Warning("Animation preset " + fault.Text());
    }
    if (!read) {
        engine::Log::Error("Animation preset " + std::string(source) + " is not a preset");
        return false;
    }
    if (preset->presetCategory.empty() || preset->presetName.empty()) {
        engine::Log::Error("Animation preset " + std::string(source) + " has no presetCategory or presetName");
        return false;
    }
    // Ownership moves away here, so `preset` must not be used afterwards; the message relies on
    // `source`.
    if (!UIAnimatorUtil::RegisterPreset(std::move(preset))) {
        engine::Log::Error("Animation preset " + std::string(source) + " is neither In nor Out");
        return false;
    }
    return true;
}

} // namespace Zelmar::UI
