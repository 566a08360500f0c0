#include "engine/render/materials.hpp"

#include "engine/log.hpp"
#include "engine/resources.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>

namespace engine {

namespace {

std::map<std::string, Material, std::less<>>& Registry() {
    static std::map<std::string, Material, std::less<>> materials;
    return materials;
}

std::set<std::string, std::less<>>& Reported() {
    static std::set<std::string, std::less<>> names;
    return names;
}

} // namespace

size_t Materials::LoadFromJson(std::string_view json, std::string_view sourceName) {
    const std::string where(sourceName);
    nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error(where + " is not a JSON object; no materials were read");
        return 0;
    }
    size_t count = 0;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const nlohmann::json* colour = &it.value();
        if (colour->is_object()) {
            auto c = colour->find("color");
            colour = c == colour->end() ? nullptr : &*c;
        }
        Material m;
        m.name = it.key();
        if (!colour || !colour->is_string() || !Color::FromHex(colour->get<std::string>(), m.color)) {
            Log::Warning(where + ": material '" + m.name +
                         "' is skipped: its colour must be \"#rrggbb\" or \"#rrggbbaa\"");
            continue;
        }
        Register(std::move(m));
        ++count;
    }
    return count;
}

size_t Materials::Load(std::string_view relativePath) {
    std::optional<std::string> text = Resources::ReadText(relativePath);
    return text ? LoadFromJson(*text, relativePath) : 0;
}

void Materials::Register(Material material) {
    std::string key = material.name;
    Registry().insert_or_assign(std::move(key), std::move(material));
}

const Material* Materials::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : &it->second;
}

Material Materials::Get(std::string_view name) {
    if (const Material* m = Find(name)) {
        return *m;
    }
    if (Reported().insert(std::string(name)).second) {
        Log::Warning("Unknown material '" + std::string(name) + "'; it is drawn white");
    }
    return Material{std::string(name), Color::white()};
}

size_t Materials::Count() {
    return Registry().size();
}

void Materials::Clear() {
    Registry().clear();
    Reported().clear();
}

} // namespace engine
