#pragma once

#include "engine/math/vector2.hpp"
#include "platform/web/canvas_layout.hpp"

namespace app {

struct PagePoint {
    double x = 0.0, y = 0.0;
};

// A point in the UI's reference space (1080 x 1920, origin lower left) as
// page coordinates (CSS pixels from the page's top left) on the canvas as
// laid out, so a page script can tap where a player would.
PagePoint PageTapPoint(engine::Vector2 reference, const platform::CanvasLayout& layout);

} // namespace app
