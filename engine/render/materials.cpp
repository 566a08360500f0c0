/*
 * Keeps a registry of materials by name, filled from JSON or by direct registration. Loading turns
 * each valid entry into a material, collects faults along the way and logs them once the loop is
 * done. Get falls back to white for an unknown name and warns about that name once, while Find
 * just returns nullptr.
 */
#include "engine/render/materials.hpp"

#include "engine/json_reader.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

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

constexpr std::string_view COLOUR = "a colour \"#rrggbb\" or \"#rrggbbaa\"";
constexpr std::string_view COLOUR_OR_OBJECT = "a colour \"#rrggbb\" or \"#rrggbbaa\", or an object with \"color\"";

} // namespace

size_t Materials::LoadFromJson(std::string_view json, std::string_view sourceName) {
    std::vector<JsonFault> faults;
    JsonReader reader(std::string(sourceName), faults);
    size_t count = 0;
    if (const std::optional<nlohmann::json> root = reader.Parse(json)) {
        for (auto it = root->begin(); it != root->end(); ++it) {
            const std::string location = JsonReader::Join("", it.key());
            std::string where = location;
            std::string_view what = COLOUR_OR_OBJECT;
            const nlohmann::json* colour = &it.value();
            // Both forms end with `colour` on the value to parse. `where` and `what` follow it, so
            // a bad colour inside an object is reported at its "color" member.
            if (colour->is_object()) {
                what = COLOUR;
                colour = reader.Member(*colour, location, "color", JsonReader::Need::Required, COLOUR);
                where = JsonReader::Join(location, "color");
            }
            if (colour == nullptr) {
                continue;
            }
            Material m;
            m.name = it.key();
            if (!colour->is_string() || !Color::FromHex(colour->get<std::string>(), m.color)) {
                reader.Expected(where, what, *colour);
                continue;
            }
            Register(std::move(m));
            // Counts accepted entries, including those that replace a material already registered.
            ++count;
        }
    }
    // A bad entry is skipped: what uses it is drawn white.
    for (const JsonFault& fault : faults) {
        // An empty location means the fault concerns the whole text and not a single entry.
        Log::Warning(fault.Text() + (fault.location.empty() ? "; no materials were read" : "; it is skipped"));
    }
    return count;
}

size_t Materials::Load(std::string_view relativePath) {
    std::optional<std::string> text = Resources::ReadText(relativePath);
    return text ? LoadFromJson(*text, relativePath) : 0;
}

void Materials::Register(Material material) {
    // The key is copied out before the material is moved into the map.
    std::string key = material.name;
    Registry().insert_or_assign(std::move(key), std::move(material));
}

const Material* Materials::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    // Map nodes stay put, so the pointer survives later registrations but not Clear(). Registering
    // the same name again changes the material it points to.
    return it == r.end() ? nullptr : &it->second;
}

Material Materials::Get(std::string_view name) {
    if (const Material* m = Find(name)) {
        return *m;
    }
    // insert reports true just the first time a name is added, which limits the warning to one per
    // name until Clear().
    if (Reported().insert(std::string(name)).second) {
        Log::Warning("Unknown material '" + std::string(name) + "'; it is drawn white");
    }
    // The fallback is not registered, so a material registered later under this name is found.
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
