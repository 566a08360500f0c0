/*
 * Works out the minimum, preferred and flexible size of one element along an axis. GetSizes starts
 * from zeros, takes what an active layout group or else the graphics report, then lets an enabled
 * LayoutElement replace single values. The three getters each run it in full, so a caller that
 * needs several values does less work with one GetSizes call.
 */
#include "engine/ui/layout_utility.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"

#include <algorithm>

namespace engine {

void LayoutUtility::GetSizes(const RectTransform& rect, int axis, float& min, float& preferred,
                             float& flexible) {
    min = 0.0f;
    preferred = 0.0f;
    flexible = 0.0f;
    const SceneObject& o = rect.gameObject();
    if (auto* group = o.GetComponent<LayoutGroup>(); group && group->isActiveAndEnabled()) {
        // Measures again before reading, because the group's stored sizes are only as fresh as its
        // last calculation.
        group->CalculateLayoutInput(axis);
        min = group->minSize(axis);
        preferred = group->preferredSize(axis);
        flexible = group->flexibleSize(axis);
    } else {
        for (const auto& c : o.components()) {
            if (auto* g = ComponentCast<const Graphic>(c.get()); g && g->IsAlive() && g->enabled()) {
                Vector2 p = g->PreferredSize();
                // Several graphics on one object do not add up; the largest wins.
                preferred = std::max(preferred, axis == 0 ? p.x : p.y);
            }
        }
    }
    if (auto* e = o.GetComponent<LayoutElement>(); e && e->enabled()) {
        float m = axis == 0 ? e->minWidth : e->minHeight;
        float p = axis == 0 ? e->preferredWidth : e->preferredHeight;
        float f = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        // Zero is a real override here; only a negative value keeps the measured size.
        min = m >= 0.0f ? m : min;
        preferred = p >= 0.0f ? p : preferred;
        flexible = f >= 0.0f ? f : flexible;
    }
    // A minimum of 80 with a preferred size of 50 gives 80.
    preferred = std::max(min, preferred);
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    float min, preferred, flexible;
    GetSizes(rect, axis, min, preferred, flexible);
    return min;
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float min, preferred, flexible;
    GetSizes(rect, axis, min, preferred, flexible);
    return preferred;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    float min, preferred, flexible;
    GetSizes(rect, axis, min, preferred, flexible);
    return flexible;
}

} // namespace engine
