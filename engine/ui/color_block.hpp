#pragma once

#include "engine/math/color.hpp"

namespace engine {

// The tints of a selectable's colour transition.
struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1.0f;
};

} // namespace engine
