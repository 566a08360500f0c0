#pragma once

#include "engine/math/color.hpp"

#include <string>

namespace engine {

// A material slot of a renderer: a name (the authored material, e.g.
// "suit_red_upper") and the colour the renderer paints with.
struct Material {
    std::string name;
    Color color = Color::white();

    bool operator==(const Material&) const = default;
};

} // namespace engine
