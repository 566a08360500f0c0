/*
 * Wraps one JSON object with the file name and JSON pointer that its error lines need. Reads go
 * through Reading or ReadingRequired, which lend a JsonReader to a small lambda and log the faults
 * it collected. Section and List make further tunings that carry the same source and a longer
 * path, so a fault deep in a file is still reported at its full place. Has and Keys look at the
 * JSON directly and log nothing.
 */
#include "content/template_tuning.hpp"

#include "engine/json_reader.hpp"
#include "engine/log.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/resources.hpp"

#include <utility>

using engine::JsonReader;

TemplateTuning::TemplateTuning(std::string fileName) : TemplateTuning(ReadData("templates/" + fileName)) {}

// Anything but an object, such as an array or a number, is replaced by an empty object, so the key
// lookups below can rely on json_ being an object.
TemplateTuning::TemplateTuning(std::string source, nlohmann::json section, std::string path)
    : source_(std::move(source)), path_(std::move(path)),
      json_(section.is_object() ? std::move(section) : nlohmann::json::object()) {}

TemplateTuning TemplateTuning::ReadData(std::string relativePath) {
    const std::optional<std::string> text = engine::Resources::ReadText(relativePath);
    // An absent file gives an empty tuning that still knows its path, so later reads name the file
    // they wanted.
    if (!text) {
        return TemplateTuning(std::move(relativePath), nlohmann::json::object());
    }
    std::vector<engine::JsonFault> faults;
    std::optional<nlohmann::json> parsed = JsonReader(relativePath, faults).Parse(*text);
    if (!parsed) {
        for (const engine::JsonFault& fault : faults) {
            engine::Log::Error(fault.Text() + "; defaults are used");
        }
        return TemplateTuning(std::move(relativePath), nlohmann::json::object());
    }
    return TemplateTuning(std::move(relativePath), std::move(*parsed));
}

// The fault list is local to one call, so a read logs its own faults and no earlier ones. The
// value getters ignore the result, because their variable already holds the fallback.
template <class Body> bool TemplateTuning::Reading(Body read) const {
    std::vector<engine::JsonFault> faults;
    JsonReader reader(source_, faults);
    const bool ok = read(reader);
    for (const engine::JsonFault& fault : faults) {
        engine::Log::Error(fault.Text() + "; the default is used");
    }
    return ok;
}

// Same as Reading without the words about a default: the caller's value stays, and the returned
// false is how it learns of the fault.
template <class Body> bool TemplateTuning::ReadingRequired(Body read) const {
    std::vector<engine::JsonFault> faults;
    JsonReader reader(source_, faults);
    const bool ok = read(reader);
    for (const engine::JsonFault& fault : faults) {
        engine::Log::Error(fault.Text());
    }
    return ok;
}

bool TemplateTuning::Read(std::string_view key, float& out, engine::JsonNumberRange range) const {
    return ReadingRequired([&](JsonReader& r) { return r.Float(json_, path_, key, out, JsonReader::Need::Required, range); });
}

bool TemplateTuning::Read(std::string_view key, engine::Vector3& out) const {
    return ReadingRequired([&](JsonReader& r) { return r.Vector(json_, path_, key, out); });
}

bool TemplateTuning::Read(std::string_view key, std::string& out) const {
    return ReadingRequired([&](JsonReader& r) { return r.String(json_, path_, key, out); });
}

// The pointer leads into json_, so it must not outlive this tuning.
const nlohmann::json* TemplateTuning::Find(std::string_view key) const {
    const auto it = json_.find(key);
    return it != json_.end() ? &*it : nullptr;
}

// A key whose value is null counts as present. Asking here first lets a caller treat a key as
// optional without an error line.
bool TemplateTuning::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

float TemplateTuning::Float(std::string_view key, float fallback) const {
    // Starts as the fallback and relies on the reader to leave it alone on a fault; the other
    // getters work the same way.
    float value = fallback;
    Reading([&](JsonReader& r) { return r.Float(json_, path_, key, value); });
    return value;
}

int TemplateTuning::Int(std::string_view key, int fallback) const {
    int value = fallback;
    Reading([&](JsonReader& r) { return r.Int(json_, path_, key, value); });
    return value;
}

bool TemplateTuning::Bool(std::string_view key, bool fallback) const {
    bool value = fallback;
    Reading([&](JsonReader& r) { return r.Bool(json_, path_, key, value); });
    return value;
}

std::string TemplateTuning::String(std::string_view key, std::string_view fallback) const {
    std::string value(fallback);
    Reading([&](JsonReader& r) { return r.String(json_, path_, key, value); });
    return value;
}

engine::Vector3 TemplateTuning::Vector(std::string_view key, engine::Vector3 fallback) const {
    engine::Vector3 value = fallback;
    Reading([&](JsonReader& r) { return r.Vector(json_, path_, key, value); });
    return value;
}

int TemplateTuning::Mask(std::string_view key, int fallback) const {
    // Each good entry sets one bit: [0, 3] gives 1 | 8 = 9. A bad entry is reported and skipped,
    // so [3, 40] still gives 8. The fallback stands in only when there is no array to read; an
    // empty list gives 0.
    int mask = 0;
    const bool ok = Reading([&](JsonReader& r) {
        const nlohmann::json* list = r.Array(json_, path_, key);
        if (list == nullptr) {
            return false;
        }
        const std::string where = JsonReader::Join(path_, key);
        for (std::size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& entry = (*list)[i];
            int layer = -1;
            if (entry.is_string()) {
                layer = engine::LayerMask::NameToLayer(entry.get<std::string>());
            } else if (entry.is_number()) {
                // A bad number has been reported by the read itself.
                if (!r.ReadInt(entry, JsonReader::Index(where, i), layer,
                               JsonReader::IntRange::Between(0, 31))) {
                    continue;
                }
            } else {
                r.Expected(JsonReader::Index(where, i), "a layer name or number from 0 to 31", entry);
                continue;
            }
            // Numbers were range-checked above, so this catches names that give no layer in range.
            if (layer < 0 || layer > 31) {
                r.Expected(JsonReader::Index(where, i), "a layer name or number from 0 to 31", entry);
                continue;
            }
            mask |= 1 << layer;
        }
        return true;
    });
    return ok ? mask : fallback;
}

TemplateTuning TemplateTuning::Section(std::string_view key) const {
    const nlohmann::json* value = nullptr;
    Reading([&](JsonReader& r) {
        value = r.Object(json_, path_, key);
        return value != nullptr;
    });
    if (value == nullptr) {
        return TemplateTuning(source_, nlohmann::json::object(), JsonReader::Join(path_, key));
    }
    // Copies the member, so the section stays valid after its parent is gone.
    return TemplateTuning(source_, *value, JsonReader::Join(path_, key));
}

std::vector<TemplateTuning> TemplateTuning::List(std::string_view key) const {
    std::vector<TemplateTuning> out;
    const nlohmann::json* value = nullptr;
    Reading([&](JsonReader& r) {
        value = r.Array(json_, path_, key);
        return value != nullptr;
    });
    if (value == nullptr) {
        return out;
    }
    const std::string where = JsonReader::Join(path_, key);
    for (std::size_t i = 0; i < value->size(); ++i) {
        // An element that is not an object becomes an empty tuning instead of being dropped, so
        // positions match those in the file.
        out.emplace_back(source_, (*value)[i], JsonReader::Index(where, i));
    }
    return out;
}

std::vector<std::string> TemplateTuning::Keys() const {
    std::vector<std::string> keys;
    for (auto it = json_.begin(); it != json_.end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}
