#include "content/ui_layout.hpp"

#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/ui/rect_transform.hpp"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Reads one part's fields; a bad field is reported and left as it was.
class PartReader final {
public:
    PartReader(const json& object, std::string where) : object_(object), where_(std::move(where)) {}

    void Pair(std::string_view field, engine::Vector2& out) const {
        const json* v = Find(field);
        if (!v) {
            return;
        }
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
            Warn(field, "expected two numbers");
            return;
        }
        out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
    }
    void Text(std::string_view field, std::string& out) const {
        if (const json* v = Find(field)) {
            if (v->is_string()) {
                out = v->get<std::string>();
            } else {
                Warn(field, "expected a string");
            }
        }
    }
    void Colour(std::string_view field, std::optional<engine::Color>& out) const {
        if (const json* v = Find(field)) {
            engine::Color c;
            if (v->is_string() && engine::Color::FromHex(v->get_ref<const std::string&>(), c)) {
                out = c;
            } else {
                Warn(field, "expected \"#rrggbb\" or \"#rrggbbaa\"");
            }
        }
    }
    void Int(std::string_view field, int& out) const {
        if (const json* v = Find(field)) {
            if (v->is_number_integer() && v->get<int>() > 0) {
                out = v->get<int>();
            } else {
                Warn(field, "expected a positive integer");
            }
        }
    }
    void Float(std::string_view field, float& out) const {
        if (const json* v = Find(field)) {
            if (v->is_number()) {
                out = v->get<float>();
            } else {
                Warn(field, "expected a number");
            }
        }
    }

private:
    const json* Find(std::string_view field) const {
        auto it = object_.find(field);
        return it == object_.end() ? nullptr : &*it;
    }
    void Warn(std::string_view field, std::string_view message) const {
        engine::Log::Warning(where_ + "." + std::string(field) + ": " + std::string(message));
    }
    const json& object_;
    std::string where_;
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
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("UI layout " + std::string(source) + " is not a JSON object");
        return false;
    }
    for (const auto& [name, value] : root.items()) {
        const std::string where = std::string(source) + ": " + name;
        if (!value.is_object()) {
            engine::Log::Warning(where + ": expected an object");
            continue;
        }
        PartReader r(value, where);
        Part part;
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
        parts[name] = std::move(part);
    }
    return true;
}

const UiLayout::Part& UiLayout::Get(std::string_view name) const {
    static const Part defaults;
    auto it = parts.find(name);
    return it == parts.end() ? defaults : it->second;
}

bool UiLayout::Has(std::string_view name) const { return parts.find(name) != parts.end(); }

void UiLayout::Apply(std::string_view name, engine::RectTransform& rect) const {
    const Part& part = Get(name);
    rect.SetAnchors(part.anchorMin, part.anchorMax);
    rect.SetPivot(part.pivot);
    rect.SetSizeDelta(part.size);
    rect.SetAnchoredPosition(part.position);
}
