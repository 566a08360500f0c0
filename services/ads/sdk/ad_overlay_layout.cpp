/*
 * Scales the close button with the shorter side of the surface.
 */
#include "services/ads/sdk/ad_overlay_layout.hpp"

#include <algorithm>
#include <cmath>

namespace Zelmar::Ads {

AdOverlayLayout::Box AdOverlayLayout::CloseButton(float width, float height) {
    // At 1080 by 1920 the side is 130 and the margin 39, so x spans 911 to 1041.
    const float side = std::round(std::min(width, height) * 0.12f);
    const float margin = side * 0.3f;
    Box box;
    box.x0 = width - side - margin;
    box.x1 = width - margin;
    box.y1 = height - margin;
    box.y0 = box.y1 - side;
    return box;
}

} // namespace Zelmar::Ads
