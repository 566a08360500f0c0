/*
 * Keeps templates and type-erased assets by name in one shared store and reads text files relative
 * to a data directory. Registering a name again replaces its entry, and lookups return pointers
 * into the store. Clear drops only the assets, so the templates and the data directory outlast it.
 */
#include "engine/resources.hpp"

#include "engine/log.hpp"

#include <fstream>
#include <map>
#include <sstream>

namespace engine {

namespace {
struct Store {
    // The map's order gives TemplateNames its name order, and std::less<> lets a string_view be
    // looked up without building a string.
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    std::map<std::string, std::any, std::less<>> assets;
    std::filesystem::path dataDirectory = STARHOP_SOURCE_DATA_DIR;
};
Store& S() {
    static Store s;
    return s;
}
} // namespace

void Resources::RegisterTemplate(Template t) {
    // A new name gets an empty slot here, so a null pointer means a first registration.
    auto& slot = S().templates[t.name];
    if (slot) {
        // Keep the address stable: objects remember the template they came from.
        *slot = std::move(t);
    } else {
        slot = std::make_unique<Template>(std::move(t));
    }
}

std::vector<std::string> Resources::TemplateNames() {
    std::vector<std::string> names;
    for (const auto& entry : S().templates) {
        names.push_back(entry.first);
    }
    return names;
}

const Template* Resources::LoadTemplate(std::string_view name) {
    auto& m = S().templates;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second.get();
}

void Resources::RegisterAny(std::string name, std::any asset) { S().assets[std::move(name)] = std::move(asset); }

const std::any* Resources::FindAny(std::string_view name) {
    auto& m = S().assets;
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}

void Resources::SetDataDirectory(std::filesystem::path dir) { S().dataDirectory = std::move(dir); }
const std::filesystem::path& Resources::DataDirectory() { return S().dataDirectory; }

std::optional<std::string> Resources::ReadText(std::string_view relativePath) {
    std::filesystem::path p = S().dataDirectory / std::filesystem::path(std::string(relativePath));
    // Binary mode keeps the bytes as they are, with no line-ending conversion.
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        Log::Error("Cannot read data file " + p.string());
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Resources::Clear() {
    // Templates stay: objects of a reset world are gone, and content code
    // registers its templates once per process.
    S().assets.clear();
}

} // namespace engine
