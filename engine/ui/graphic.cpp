#include "engine/ui/graphic.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

#include <array>

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return ComponentCast<RectTransform>(&transform());
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

bool Graphic::ContainsScreenPoint(Vector2 p) const {
    RectTransform* rt = rectTransform();
    if (!rt) {
        return false;
    }
    std::array<Vector3, 4> c;
    rt->GetWorldCorners(c);
    // A convex quad (rotated or scaled, never sheared): the point is inside
    // when it is on the same side of all four edges.
    float sign = 0.0f;
    for (size_t i = 0; i < 4; ++i) {
        Vector2 a = c[i].xy();
        Vector2 b = c[(i + 1) % 4].xy();
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross == 0.0f) {
            continue;
        }
        if (sign == 0.0f) {
            sign = cross;
        } else if ((cross > 0.0f) != (sign > 0.0f)) {
            return false;
        }
    }
    // A collapsed rectangle has no area to hit.
    const Rect r = rt->rect();
    return sign != 0.0f && r.width > 0.0f && r.height > 0.0f;
}

void Graphic::CopyGraphicTo(Graphic& target) const {
    target.color_ = color_;
    target.tint_ = tint_;
    target.raycastTarget_ = raycastTarget_;
    target.SetEnabled(enabled());
}

} // namespace engine
