#pragma once

#include "engine/render/material.hpp"

#include <cstddef>
#include <string_view>

namespace engine {

// The registry of named materials, read from data (e.g. the material
// colours of the skins):
//
//   {"suit_red_upper": "#d23c3c", "platform_wood": {"color": "#8a6a4aff"}}
//
// A value is a colour "#rrggbb" or "#rrggbbaa", or an object with "color".
// A bad entry is skipped with a warning "<file>: <JSON pointer>: expected
// <what>, got <value>; it is skipped". Engine::Reset does not empty it
// (it is authored data, like the templates' sources).
class Materials final {
public:
    static size_t LoadFromJson(std::string_view json, std::string_view sourceName = "materials");
    // Reads a file under the data directory.
    static size_t Load(std::string_view relativePath);
    static void Register(Material material);
    // nullptr for an unknown name.
    static const Material* Find(std::string_view name);
    // The registered material, or one of that name in white (with a warning
    // the first time a name is missing).
    static Material Get(std::string_view name);
    static size_t Count();
    static void Clear();
};

} // namespace engine
