#include "app/web/page_tap_point.hpp"

#include "engine/input/pointer_space.hpp"

namespace app {

PagePoint PageTapPoint(engine::Vector2 reference, const platform::CanvasLayout& layout) {
    // PointerSpace works on the Screen, which the back-end keeps at the
    // canvas's drawing-buffer size.
    const engine::Vector2 screen = engine::PointerSpace::ToScreen(reference);
    const double toCssX = layout.cssWidth / static_cast<double>(layout.pixelWidth);
    const double toCssY = layout.cssHeight / static_cast<double>(layout.pixelHeight);
    return {layout.left + static_cast<double>(screen.x) * toCssX,
            layout.top + (static_cast<double>(layout.pixelHeight) - static_cast<double>(screen.y)) * toCssY};
}

} // namespace app
