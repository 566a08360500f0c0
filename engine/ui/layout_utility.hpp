#pragma once

namespace engine {

class RectTransform;

// The sizes a layout group reads for a child along an axis (0 horizontal,
// 1 vertical): an enabled LayoutElement's set values first, then the
// child's own layout group, then its graphics' preferred size; minimum and
// flexible default to 0, and the preferred size is never below the minimum.
class LayoutUtility final {
public:
    static void GetSizes(const RectTransform& rect, int axis, float& min, float& preferred, float& flexible);
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
};

} // namespace engine
