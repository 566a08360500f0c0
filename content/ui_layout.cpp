/*
 * Turns a JSON text into a map from part names to placements, and puts a placement on a rect. Load
 * reads the file and passes it to LoadText, which fills one Part per object through a PartReader
 * and logs the gathered faults at the end. Lookups go through Get, so a name without an entry
 * yields the defaults, and Apply needs no check of its own.
 */
#include "content/ui_layout.hpp"

#include "engine/json_reader.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/ui/rect_transform.hpp"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

using engine::JsonReader;
constexpr JsonReader::Need OPTIONAL = JsonReader::Need::Optional;

// Reads one part's optional fields through the engine's reader; a bad field
// is reported and left as it was.
class PartReader final {
public:
    // Keeps references to the JSON object and the reader, so it must not outlive either; `where`
    // is the path that faults are reported under.
    PartReader(const json& object, std::string where, JsonReader& reader)
        : object_(object), where_(std::move(where)), reader_(reader) {}

    void Pair(std::string_view field, engine::Vector2& out) const {
        const json* v = Find(field);
        if (!v) {
            return;
        }
        const std::string at = JsonReader::Join(where_, field);
        if (!v->is_array() || v->size() != 2) {
            reader_.Expected(at, "[x, y] (two numbers)", *v);
            return;
        }
        // Both numbers are read here first, so a pair such as [0.5, "x"] leaves `out` untouched
        // instead of half changed.
        float xy[2] = {};
        for (std::size_t i = 0; i < 2; ++i) {
            if (!reader_.ReadFloat((*v)[i], JsonReader::Index(at, i), xy[i])) {
                return;
            }
        }
        out = {xy[0], xy[1]};
    }
    void Text(std::string_view field, std::string& out) const {
        reader_.String(object_, where_, field, out, OPTIONAL);
    }
    // An absent or bad colour leaves `out` empty, which lets the caller tell "no colour given"
    // from a real one such as white.
    void Colour(std::string_view field, std::optional<engine::Color>& out) const {
        if (const json* v = Find(field)) {
            engine::Color c;
            if (v->is_string() && engine::Color::FromHex(v->get_ref<const std::string&>(), c)) {
                out = c;
            } else {
                reader_.Expected(JsonReader::Join(where_, field), "a colour \"#rrggbb\" or \"#rrggbbaa\"",
                                 *v);
            }
        }
    }
    // Authored values start at 1, so a font size of 0 can only mean that no usable one was given.
    void Int(std::string_view field, int& out) const {
        reader_.Int(object_, where_, field, out, OPTIONAL, JsonReader::IntRange::AtLeast(1));
    }
    void Float(std::string_view field, float& out) const {
        reader_.Float(object_, where_, field, out, OPTIONAL);
    }

private:
    const json* Find(std::string_view field) const {
        auto it = object_.find(field);
        return it == object_.end() ? nullptr : &*it;
    }
    const json& object_;
    std::string where_;
    JsonReader& reader_;
};

} // namespace

UiLayout UiLayout::Load(std::string_view relativePath) {
    UiLayout layout;
    if (auto text = engine::Resources::ReadText(relativePath)) {
        layout.LoadText(*text, relativePath);
    }
    return layout;
}

bool UiLayout::LoadText(std::string_view text, std::string_view source) {
    std::vector<engine::JsonFault> faults;
    JsonReader reader(std::string(source), faults);
    const std::optional<json> root = reader.Parse(text);
    if (root) {
        for (auto it = root->begin(); it != root->end(); ++it) {
            const std::string& name = it.key();
            const std::string where = JsonReader::Join("", name);
            if (!it->is_object()) {
                reader.Expected(where, "an object", *it);
                continue;
            }
            PartReader r(*it, where, reader);
            Part part;
            // The shared field is read first so that a single one can override it: "anchor" [0.5,
            // 1] with "anchorMin" [0, 1] ends as min (0, 1) and max (0.5, 1).
            r.Pair("anchor", part.anchorMin);
            r.Pair("anchor", part.anchorMax);
            r.Pair("anchorMin", part.anchorMin);
            r.Pair("anchorMax", part.anchorMax);
            r.Pair("pivot", part.pivot);
            r.Pair("position", part.position);
            r.Pair("size", part.size);
            r.Text("sprite", part.sprite);
            r.Colour("color", part.color);
            r.Int("fontSize", part.fontSize);
            r.Float("spacing", part.spacing);
            // Replaces a part of the same name as a whole; parts from an earlier call that this
            // text does not name stay.
            parts[name] = std::move(part);
        }
    }
    for (const engine::JsonFault& fault : faults) {
        if (root) {
            engine::Log::Warning("UI layout " + fault.Text());
        } else {
            engine::Log::Error("UI layout " + fault.Text());
        }
    }
    return root.has_value();
}

const UiLayout::Part& UiLayout::Get(std::string_view name) const {
    // Static, because a reference to it is returned and must outlive the call.
    static const Part defaults;
    auto it = parts.find(name);
    return it == parts.end() ? defaults : it->second;
}

bool UiLayout::Has(std::string_view name) const { return parts.find(name) != parts.end(); }

// Sets the placement only; sprite, colour, font size and spacing are left to the caller, who reads
// them through Get.
void UiLayout::Apply(std::string_view name, engine::RectTransform& rect) const {
    const Part& part = Get(name);
    rect.SetAnchors(part.anchorMin, part.anchorMax);
    rect.SetPivot(part.pivot);
    rect.SetSizeDelta(part.size);
    rect.SetAnchoredPosition(part.position);
}
