#pragma once

#include "engine/math/vector2.hpp"
#include "platform/web/canvas_layout.hpp"

#include <optional>
#include <string_view>

namespace app {

struct PagePoint {
    double x = 0.0, y = 0.0;
};

// A point in the UI's reference space (1080 x 1920, origin lower left) as
// page coordinates (CSS pixels from the page's top left) on the canvas as
// laid out, so a page script can tap where a player would.
PagePoint PageTapPoint(engine::Vector2 reference, const platform::CanvasLayout& layout);

// Where a tap presses the thing named `name` now, in reference space: a
// button (or a button under an object of that name) that is shown, takes
// taps and is the topmost hit at its centre, else an on-screen control (the
// run and jump pads) by that name with a point a touch reaches. Nothing
// when no such thing would answer a tap.
std::optional<engine::Vector2> PageTapTarget(std::string_view name);

} // namespace app
