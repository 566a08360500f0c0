/*
 * Fits the canvas to the page in CSS pixels first, then derives the drawing buffer from that
 * unrounded size.
 */
#include "platform/web/canvas_layout.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

// A 1920 x 1080 page at ratio 1 gives a CSS width of 607.5, a left edge of 656.25 and a 608 x 1080
// buffer.
CanvasLayout CanvasLayout::For(double pageWidth, double pageHeight, double devicePixelRatio) {
    auto positive = [](double v) { return std::isfinite(v) && v > 0.0 ? v : 1.0; };
    const double w = positive(pageWidth), h = positive(pageHeight), ratio = positive(devicePixelRatio);
    CanvasLayout layout;
    layout.cssHeight = h;
    layout.cssWidth = w > h ? std::min(w, h * PORTRAIT_ASPECT) : w;
    layout.left = (w - layout.cssWidth) / 2.0;
    layout.top = 0.0;
    layout.pixelWidth = std::max(1, static_cast<int>(std::lround(layout.cssWidth * ratio)));
    layout.pixelHeight = std::max(1, static_cast<int>(std::lround(layout.cssHeight * ratio)));
    return layout;
}

} // namespace platform
