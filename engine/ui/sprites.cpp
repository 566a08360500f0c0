/*
 * Turns a JSON object into named sprites held in one process-wide map. Load reads the text and
 * hands it to LoadFromJson, which builds each sprite with its defaults, lets the reader overwrite
 * them and collect faults, and registers only entries that collected none. Lookups by name then go
 * straight to the map.
 */
#include "engine/ui/sprites.hpp"

#include "engine/json_reader.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace engine {

namespace {

// The map is created on first use, so it is ready however early a sprite is registered. The
// transparent std::less<> lets Find look up a string_view without building a string.
std::map<std::string, Sprite, std::less<>>& Registry() {
    static std::map<std::string, Sprite, std::less<>> sprites;
    return sprites;
}

// [a, b, …] of exactly `n` numbers into `out`, by the reader's number rule.
bool Numbers(JsonReader& reader, const nlohmann::json& object, const std::string& where, const char* key,
             std::size_t n, const char* what, float* const* out) {
    const nlohmann::json* list = reader.Member(object, where, key, JsonReader::Need::Optional, what);
    if (list == nullptr) {
        // With no list given, the defaults already in `out` stand, and that counts as success.
        return true;
    }
    const std::string at = JsonReader::Join(where, key);
    if (!list->is_array() || list->size() != n) {
        reader.Expected(at, what, *list);
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!reader.ReadFloat((*list)[i], JsonReader::Index(at, i), *out[i])) {
            // Numbers read before the bad one stay written in `out`; that does no harm because the
            // recorded fault keeps the whole sprite out.
            return false;
        }
    }
    return true;
}

} // namespace

size_t Sprites::LoadFromJson(std::string_view json, std::string_view sourceName) {
    std::vector<JsonFault> faults;
    JsonReader reader(std::string(sourceName), faults);
    const std::optional<nlohmann::json> root = reader.Parse(json);
    if (!root) {
        for (const JsonFault& fault : faults) {
            Log::Error(fault.Text() + "; no sprites were read");
        }
        return 0;
    }
    const JsonReader::NumberRange positive = JsonReader::NumberRange::Positive();
    size_t count = 0;
    for (auto it = root->begin(); it != root->end(); ++it) {
        const std::string& name = it.key();
        const nlohmann::json& e = it.value();
        const std::string where = JsonReader::Join("", name);
        // The reader reports into this one vector, so it is emptied for each entry; otherwise one
        // bad sprite would cause all later ones to be skipped.
        faults.clear();
        Sprite s;
        s.name = name;
        s.file = "art/" + name + ".svg";
        if (!e.is_object()) {
            reader.Expected(where, "a sprite object with \"w\" and \"h\"", e);
        } else {
            // Both sizes are read, so both faults show at once.
            const bool wide = reader.Float(e, where, "w", s.size.x, JsonReader::Need::Required, positive);
            const bool high = reader.Float(e, where, "h", s.size.y, JsonReader::Need::Required, positive);
            const bool sized = wide && high;
            // The default pivot depends on the size, so it is set after the size is read and
            // before "pivot" may replace it: 96 by 88 gives (48, 44).
            s.pivot = s.size * 0.5f;
            float* pivot[] = {&s.pivot.x, &s.pivot.y};
            float* border[] = {&s.borderLeft, &s.borderBottom, &s.borderRight, &s.borderTop};
            if (sized) {
                // The results are ignored on purpose: the fault list decides below, and reading on
                // reports the faults of the other fields too.
                Numbers(reader, e, where, "pivot", 2, "[x, y] (two numbers)", pivot);
                Numbers(reader, e, where, "border", 4, "[left, bottom, right, top] (four numbers)", border);
                reader.String(e, where, "file", s.file, JsonReader::Need::Optional);
                reader.Float(e, where, "pixelsPerUnit", s.pixelsPerUnit, JsonReader::Need::Optional, positive);
            }
        }
        // A sprite with any bad field would draw wrongly: it is left out.
        if (!faults.empty()) {
            for (const JsonFault& fault : faults) {
                Log::Warning(fault.Text() + "; sprite '" + name + "' is skipped");
            }
            continue;
        }
        Register(std::move(s));
        // Counts entries accepted from this text, including those that replace a sprite registered
        // earlier, so it can exceed the growth of Count.
        ++count;
    }
    return count;
}

size_t Sprites::Load(std::string_view relativePath) {
    std::optional<std::string> text = Resources::ReadText(relativePath);
    return text ? LoadFromJson(*text, relativePath) : 0;
}

void Sprites::Register(Sprite sprite) {
    // The key is a copy, so the stored sprite keeps its own name when it is moved into the map.
    std::string key = sprite.name;
    Registry().insert_or_assign(std::move(key), std::move(sprite));
}

// The pointer leads into the map. Registering other names leaves it valid, registering the same
// name changes the sprite behind it, and Clear ends its life.
const Sprite* Sprites::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : &it->second;
}

size_t Sprites::Count() {
    return Registry().size();
}

void Sprites::Clear() {
    Registry().clear();
}

} // namespace engine
