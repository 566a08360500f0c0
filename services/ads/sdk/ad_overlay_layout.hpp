#pragma once

namespace Zelmar::Ads {

// Where the full-screen advertisement puts its close button, shared by the
// network (which hit-tests taps) and the window (which draws it), so the
// two always agree. Pixels of a surface of the given size, origin lower
// left: the pointer's space.
class AdOverlayLayout final {
public:
    struct Box {
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    };

    // A square in the top right corner, as on phones.
    static Box CloseButton(float width, float height);
};

} // namespace Zelmar::Ads
