/*
 * Measures and places children for both row and column groups, one axis at a time (0 is x, 1 is
 * y). CalcAlongAxis combines the children's sizes into the group's own minimum, preferred and
 * flexible totals; SetChildrenAlongAxis reads those totals back to divide the actual size, so it
 * has to run after the measuring of the same axis. Both take child sizes from GetChildSizes, which
 * keeps measuring and placing in agreement.
 */
#include "engine/ui/horizontal_or_vertical_layout_group.hpp"

#include "engine/math/mathf.hpp"
#include "engine/ui/layout_utility.hpp"
#include "engine/ui/rect_transform.hpp"

#include <algorithm>

namespace engine {

namespace {
float Along(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    spacing_ = spacing;
    SetLayoutDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool v) {
    forceExpand_[0] = v;
    SetLayoutDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool v) {
    forceExpand_[1] = v;
    SetLayoutDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool v) {
    control_[0] = v;
    SetLayoutDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool v) {
    control_[1] = v;
    SetLayoutDirty();
}

// A child that is not controlled reports its sizeDelta as both minimum and preferred. Forced
// expansion raises flexible to at least 1, so even such a child claims a share of free space.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, float& min,
                                                    float& preferred, float& flexible) const {
    const size_t a = axis == 0 ? 0 : 1;
    if (!control_[a]) {
        min = Along(child.sizeDelta(), axis);
        preferred = min;
        flexible = 0.0f;
    } else {
        LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
    }
    if (forceExpand_[a]) {
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding =
        static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // True when the axis runs across the stacking direction: y for a row, x for a column. Sizes
    // then combine by maximum instead of by sum.
    const bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : rectChildren()) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop adds spacing after each child, one more than there are gaps.
    if (!alongOtherAxis && !rectChildren().empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const RectTransform* rt = rectTransform();
    if (!rt) {
        return;
    }
    const size_t a = axis == 0 ? 0 : 1;
    const float size = Along(rt->rect().size(), axis);
    const bool controlSize = control_[a];
    const float alignmentOnAxis = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const float combinedPadding =
        static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    if (alongOtherAxis) {
        const float innerSize = size - combinedPadding;
        for (RectTransform* child : rectChildren()) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, min, preferred, flexible);
            // Clamp(innerSize, min, flexible ? size : preferred), min winning.
            float upper = flexible > 0.0f ? size : preferred;
            // With size 200 and padding 20, a flexible child gets 180, and an inflexible one
            // preferring 60 gets 60. A minimum of 250 still gives 250, which overflows the group.
            float required = std::max(min, std::min(innerSize, upper));
            float startOffset = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, startOffset, required);
            } else {
                // The child keeps its size and is aligned within its slot: a child of 60 in a slot
                // of 100 at alignment 0.5 moves in by 20.
                float offsetInCell = (required - Along(child->sizeDelta(), axis)) * alignmentOnAxis;
                SetChildAlongAxis(*child, axis, startOffset + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float itemFlexibleMultiplier = 0.0f;
    const float surplusSpace = size - preferredSize(axis);
    if (surplusSpace > 0.0f) {
        if (flexibleSize(axis) == 0.0f) {
            // Nobody takes the surplus, so the children are aligned as one block. Padding is
            // subtracted because the preferred total includes it.
            pos = GetStartOffset(axis, preferredSize(axis) - combinedPadding);
        } else if (flexibleSize(axis) > 0.0f) {
            // Surplus per unit of flexibility: 90 left over for children with flexible 1 and 2
            // gives 30 per unit, so they grow by 30 and 60.
            itemFlexibleMultiplier = surplusSpace / flexibleSize(axis);
        }
    }
    float minMaxLerp = 0.0f;
    // Between the minimum and preferred totals, children shrink in step: totals of 100 and 200 in
    // a size of 150 give 0.5, halfway for each child. The check avoids dividing by zero when the
    // totals are equal.
    if (minSize(axis) != preferredSize(axis)) {
        minMaxLerp = Mathf::Clamp01((size - minSize(axis)) / (preferredSize(axis) - minSize(axis)));
    }
    for (RectTransform* child : rectChildren()) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, min, preferred, flexible);
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - Along(child->sizeDelta(), axis)) * alignmentOnAxis;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        // Advances by the slot, not the child's own size, so an uncontrolled child leaves its
        // share of free space around it.
        pos += childSize + spacing_;
    }
}

void HorizontalOrVerticalLayoutGroup::CopyHorizontalOrVerticalTo(
    HorizontalOrVerticalLayoutGroup& target) const {
    CopyLayoutGroupTo(target);
    target.spacing_ = spacing_;
    target.forceExpand_[0] = forceExpand_[0];
    target.forceExpand_[1] = forceExpand_[1];
    target.control_[0] = control_[0];
    target.control_[1] = control_[1];
}

} // namespace engine
