#pragma once

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class RectTransform;
}

// The authored placement of the screens' parts (data/ui/hud_layout.json):
// per part name its anchors, pivot, anchored position and size, and, where
// it has them, its sprite, colour, font size and spacing. A part the file
// does not name keeps the engine's defaults (centred, 100 × 100).
//
//   "ScoreInfo": {"anchor": [0.5, 1], "pivot": [0.5, 1], "position": [0, -60],
//                 "size": [380, 120], "sprite": "hud_plate", "color": "#ffffffff"}
//
// "anchor" sets both anchors; "anchorMin" / "anchorMax" set one each.
class UiLayout final {
public:
    static constexpr std::string_view DEFAULT_FILE = "ui/hud_layout.json";

    struct Part {
        engine::Vector2 anchorMin{0.5f, 0.5f};
        engine::Vector2 anchorMax{0.5f, 0.5f};
        engine::Vector2 pivot{0.5f, 0.5f};
        engine::Vector2 position;
        engine::Vector2 size{100.0f, 100.0f};
        std::string sprite;
        std::optional<engine::Color> color;
        int fontSize = 0; // 0: the text's default
        float spacing = 0.0f;
    };

    // Reads the file under the data directory; a missing or broken file is
    // reported and leaves the layout empty.
    static UiLayout Load(std::string_view relativePath = DEFAULT_FILE);
    // False (with error lines) when the text is not a JSON object; bad
    // fields are reported as warnings and keep their defaults.
    bool LoadText(std::string_view json, std::string_view source);

    // The part, or the defaults when the layout does not name it.
    const Part& Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    // Places `rect` as the part says.
    void Apply(std::string_view name, engine::RectTransform& rect) const;

private:
    std::map<std::string, Part, std::less<>> parts;
};
