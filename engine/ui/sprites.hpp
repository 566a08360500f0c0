#pragma once

#include "engine/ui/sprite.hpp"

#include <cstddef>
#include <string_view>

namespace engine {

// The registry of named pictures, read from data (e.g. data/sprites.json):
//
//   {
//     "heart_full": {"w": 96, "h": 88},
//     "hand_up_1": {"w": 120, "h": 160, "pivot": [40, 150], "file": "art/hand_up_1.svg"},
//     "button_green": {"w": 300, "h": 120, "border": [40, 40, 40, 40], "pixelsPerUnit": 100}
//   }
//
// "w" and "h" (pixels, above 0) are required; "pivot" is in pixels from the
// lower left (default: the centre); "border" is left, bottom, right, top in
// pixels (default 0); "file" defaults to "art/<name>.svg" under the data
// directory; "pixelsPerUnit" (default 100) sizes world-space sprites. A bad
// entry is skipped with a warning; a later entry of the same name replaces
// an earlier one. Engine::Reset empties the registry.
class Sprites final {
public:
    // The number of sprites read; 0 with an error line when the text is not
    // a JSON object.
    static size_t LoadFromJson(std::string_view json, std::string_view sourceName = "sprites");
    // Reads a file under the data directory.
    static size_t Load(std::string_view relativePath = "sprites.json");
    static void Register(Sprite sprite);
    // nullptr for an unknown (or empty) name.
    static const Sprite* Find(std::string_view name);
    static size_t Count();
    static void Clear();
};

} // namespace engine
